#pragma once

#include "platform/core/Ref.h"

namespace rs {

class FieldVisitor;
class GameObject;

// One entry of the achievements panel: its claim control, its claimed mark and what it pays.
struct Achievements {
    Ref<GameObject> claimButton;
    Ref<GameObject> claimedImage;
    int reward = 0;

    void Reflect(FieldVisitor& visitor);
};

} // namespace rs
