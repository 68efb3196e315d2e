#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/kits/TextMeshLabel.h"
#include "platform/media/Animator.h"

namespace rs {

// A level's ticket machine: where the camera flies to, the gate it opens and its price label.
class ATMPay final : public Behaviour {
public:
    Ref<Transform> cameraPos;
    Ref<Animator> animator;
    Ref<TextMeshLabel> textMesh;

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
