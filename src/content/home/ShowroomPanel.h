#pragma once

namespace rs {

class GameObject;
class Slider;
class Transform;
class VehicleSelection;
struct ShowroomRoom;

// The home screen's panels the showroom leads to or from; any may be missing (a developer
// scene), the showroom then only logs when it would show one.
struct ShowroomLinks {
    GameObject* modeSelectionPanel = nullptr;
    GameObject* levelSelectionPanel = nullptr;
    GameObject* storePanel = nullptr;
    // The loading screen of the free ride, shared with the level selection.
    GameObject* loadingPanel = nullptr;
    Slider* loadingSlider = nullptr;
};

struct ShowroomPanel {
    GameObject* panel = nullptr;             // holds the VehicleSelection; hidden until opened
    VehicleSelection* controller = nullptr;
    GameObject* notEnoughCashPanel = nullptr;
};

// The showroom's screen over the 3D room: back, balance and store at the top, the vehicle's
// name, previous and next at the sides, its three bars, and the select or buy button; and the
// not-enough-coins dialog. Vehicles, prices, bars and camera distances come from vehicles.json.
ShowroomPanel BuildShowroomPanel(Transform* canvas, const ShowroomRoom& room);
// Panels built after the showroom (the store draws over it) are linked once they exist.
void LinkShowroom(VehicleSelection& showroom, const ShowroomLinks& links);

} // namespace rs
