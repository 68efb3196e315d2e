#pragma once

#include <vector>

namespace rs {

class Behaviour;
class CameraRotate;
class GameObject;

// The home scene's small 3D room: a lit floor and walls, a turntable on the showroom spot with
// every vehicle model on it (only the first shown; the showroom shows one at a time), and the
// camera orbiting it. The turntable turns slowly while the showroom is open and holds still
// behind the other menus.
struct ShowroomRoom {
    GameObject* root = nullptr;
    GameObject* turntable = nullptr;
    Behaviour* turntableTurn = nullptr;   // starts off; the showroom switches it
    CameraRotate* camera = nullptr;
    std::vector<GameObject*> vehicles;   // in showroom order, named after the vehicle
};

ShowroomRoom BuildShowroomRoom();

} // namespace rs
