#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"

namespace rs {

// The turning prizes around the daily reward screen: placed at fixed points of the view when
// made, turned about their upright axis every frame, shown only while the screen is.
class DailyRewardStuff final : public Behaviour {
public:
    std::vector<Ref<Transform>> objects;
    Ref<GameObject> dailyRewardObj;
    Ref<Camera> cam;
    float speed = 0.0f;

    static constexpr float degreesPerSecond = 25.0f;

    // Puts the objects on their points of the view (again, after the camera changed).
    void Place();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
