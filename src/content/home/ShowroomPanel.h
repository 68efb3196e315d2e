#pragma once

namespace rs {

class GameObject;
class Transform;
class VehicleSelection;
struct ShowroomRoom;

// The home screen's panels the showroom leads to or from; any may be missing (a developer
// scene), the showroom then only logs when it would show one.
struct ShowroomLinks {
    GameObject* modeSelectionPanel = nullptr;
    GameObject* levelSelectionPanel = nullptr;
    GameObject* storePanel = nullptr;
};

struct ShowroomPanel {
    GameObject* panel = nullptr;             // holds the VehicleSelection; hidden until opened
    VehicleSelection* controller = nullptr;
    GameObject* notEnoughCashPanel = nullptr;
    GameObject* loadingPanel = nullptr;
};

// The showroom's screen over the 3D room: back, balance and store at the top, the vehicle's
// name, previous and next at the sides, its three bars, and the select or buy button; the
// not-enough-coins dialog and the free-mode loading screen. Vehicles, prices, bars and camera
// distances come from vehicles.json.
ShowroomPanel BuildShowroomPanel(Transform* canvas, const ShowroomRoom& room, const ShowroomLinks& links);

} // namespace rs
