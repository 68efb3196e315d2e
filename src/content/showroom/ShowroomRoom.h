#pragma once

#include <vector>

namespace rs {

class CameraRotate;
class GameObject;

// The home scene's small 3D room: a lit floor and walls, a slowly turning turntable on the
// showroom spot with every vehicle model on it (only the first shown; the showroom shows one at
// a time), and the
// camera orbiting it.
struct ShowroomRoom {
    GameObject* root = nullptr;
    GameObject* turntable = nullptr;
    CameraRotate* camera = nullptr;
    std::vector<GameObject*> vehicles;   // in showroom order, named after the vehicle
};

ShowroomRoom BuildShowroomRoom();

} // namespace rs
