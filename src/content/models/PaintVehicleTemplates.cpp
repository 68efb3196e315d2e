#include "content/models/PaintVehicleTemplates.h"

#include "content/models/VehicleTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/kits/PaintCanvas.h"

namespace rs {

ObjectTemplate MakePaintVehicleTemplate(const VehicleData& vehicle) {
    ObjectTemplate model = MakeVehicleModelTemplate(vehicle);
    return ObjectTemplate(vehicle.name, [vehicle, model](GameObject& root) {
        root.SetName(vehicle.name);
        // The model as the copy's only child, so the copy keeps the model's own local layout.
        if (GameObject* body = model.Instantiate(root.transform())) body->SetName("Model");
        PaintCanvas::MakeHierarchyPaintable(root);
    });
}

std::vector<ObjectTemplate> PaintVehicleTemplates() {
    std::vector<ObjectTemplate> out;
    for (const VehicleData& vehicle : ShippedVehicles()) out.push_back(MakePaintVehicleTemplate(vehicle));
    return out;
}

} // namespace rs
