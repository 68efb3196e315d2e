#pragma once

#include <string>
#include <vector>

#include "game/menus/Achievements.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class GameObject;
class Text;

// The achievements panel: every entry claimable, claimed or neither as the settings store says,
// a mark while one is waiting, and the claim that pays an entry's reward once.
class AchievementsManager final : public Behaviour {
public:
    std::vector<Achievements> achievements;
    Ref<GameObject> notification;
    bool canNotify = false;
    // The home screen's balance label, refreshed after a claim.
    Ref<Text> coinsText;

    static std::string AvailableKey(int i);
    static std::string ClaimedKey(int i);
    // What the entries and the mark show, rebuilt from the store.
    void Refresh();
    void ClaimAchievement(int i);

    void OnEnable() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
