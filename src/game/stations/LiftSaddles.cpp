/*
 * Fits the lift's posts to the vehicle above them, anew each frame. HubHeight averages the wheel
 * hubs and answers -1 when there is no car, it stands out of reach or it has no wheels to measure;
 * LateUpdate takes a height that is not positive as the sign to drop the posts to restHeight.
 */
#include "game/stations/LiftSaddles.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/GameManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/kits/VehicleController.h"

namespace rs {

float LiftSaddles::HubHeight() const {
    GameManager* manager = GameManager::instance;
    Transform* car = manager ? manager->vehicleTransform.get() : nullptr;
    if (!car) return -1.0f;
    const Vector3 lift = transform()->position(), at = car->position();
    if (std::hypot(at.x - lift.x, at.z - lift.z) > reach) return -1.0f;
    auto* kit = car->GetComponent<VehicleController>();
    if (!kit) return -1.0f;
    float sum = 0.0f;
    int n = 0;
    for (const Ref<GameObject>* wheel : {&kit->frontLeft, &kit->frontRight, &kit->rearLeft, &kit->rearRight}) {
        if (GameObject* w = wheel->get()) {
            sum += w->transform()->position().y;
            ++n;
        }
    }
    // Dividing by the wheels found keeps a missing wheel from dragging the mean down.
    return n > 0 ? sum / float(n) - lift.y : -1.0f;
}

void LiftSaddles::LateUpdate() {
    const float hub = HubHeight();
    const float liftY = transform()->position().y;
    for (const Ref<Transform>& ref : saddles) {
        Transform* saddle = ref.get();
        if (!saddle) continue;
        const float base = saddle->position().y - liftY;
        // The hub is measured from the lift's origin but a post grows from its own base: a hub at
        // 0.9 over a base at 0.3 needs a height of 0.6.
        const float height = hub > 0.0f ? std::max(restHeight, hub - base) : restHeight;
        Vector3 scale = saddle->localScale();
        if (scale.y == height) continue;
        scale.y = height;
        saddle->SetLocalScale(scale);
    }
}

void LiftSaddles::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("saddles", saddles);
    visitor.Field("reach", reach);
    visitor.Field("restHeight", restHeight);
}

} // namespace rs
