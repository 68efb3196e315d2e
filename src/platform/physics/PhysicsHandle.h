#pragma once

namespace rs {

class Collider;
class Rigidbody;

// What a Bullet collision object stands for; its user pointer points here. A body's compound
// has `body` only; a static collider has `collider` only; a trigger riding on a body has both.
struct PhysicsHandle {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    bool trigger = false;
};

} // namespace rs
