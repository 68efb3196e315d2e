#include "game/stations/CoinsRotator.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"

namespace rs {

void CoinsRotator::Start() {
    coins.clear();
    for (Transform* child : transform()->children()) coins.emplace_back(child);
}

void CoinsRotator::Update() {
    const float degrees = degreesPerSecond * Time::deltaTime();
    // A coin picked up (destroyed) simply drops out of the ring.
    for (const Ref<Transform>& coin : coins) {
        if (Transform* t = coin.get()) t->Rotate(Vector3::up(), degrees, Space::Self);
    }
}

void CoinsRotator::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("coins", coins);
}

} // namespace rs
