#pragma once

#include <memory>
#include <vector>

#include "content/data/VehicleData.h"
#include "platform/core/ObjectTemplate.h"

namespace rs {

class GameObject;
class Material;

// The gameplay scene's dirt and soap overlay materials (GameManager.dirtMat / soapMat). When
// given, each vehicle carries a "DirtOverlay" and a "SoapOverlay" child drawing a white copy of
// its body with them, so fading their alpha shows the car getting dirty or soapy.
struct VehicleOverlayMaterials {
    std::shared_ptr<Material> dirt;
    std::shared_ptr<Material> soap;
};

// A drivable player car: tag "Player", Rigidbody, BoxCollider, VehicleController (driving
// numbers from the data, driver input on, the four wheel models "WheelFL", "WheelFR",
// "WheelRL", "WheelRR" as its wheel refs), the body mesh with a MeshDamage wired to the
// controller's impacts and repairs, and the game's CarController.
ObjectTemplate MakeVehicleTemplate(const VehicleData& vehicle, const VehicleOverlayMaterials& overlays = {});
// One per shipped vehicle, in showroom order (GameManager.vehicleTemplates).
std::vector<ObjectTemplate> VehicleTemplates(const VehicleOverlayMaterials& overlays = {});

// The same car as a model only (body and wheels, no physics or scripts), for the showroom's
// turntable and the makeover copy; named after the vehicle, as analytics reports it.
ObjectTemplate MakeVehicleModelTemplate(const VehicleData& vehicle);
std::vector<ObjectTemplate> VehicleModelTemplates();

// Puts the game's own script on a player car; split out so the template reads as a list of parts.
void AddGameplayScripts(GameObject& car);

} // namespace rs
