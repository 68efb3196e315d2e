#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class UIRect;

// Slides the tutorial's hand to and fro along the drag band while the hint shows, the gesture
// it asks for.
class SwipeHint final : public Behaviour {
public:
    Ref<UIRect> hand;
    float reach = 120.0f;    // canvas units each way
    float period = 1.6f;     // seconds for a full swipe and back

    void OnEnable() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    float startX_ = 0.0f;
    bool haveStart_ = false;
    float elapsed_ = 0.0f;
};

} // namespace rs
