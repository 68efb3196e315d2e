/*
 * Keeps the achievements panel in step with two stored numbers per entry, one for available and
 * one for claimed. Enabling the panel runs Refresh, which rebuilds the buttons, claimed marks and
 * notification from the store. ClaimAchievement writes the store first, then changes the entry's
 * objects, pays the coins and rewrites the balance label.
 */
#include "game/menus/AchievementsManager.h"

#include "game/profile/DatabaseManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

} // namespace

// The index is the entry's position in `achievements`, so entry 0 uses "Achievement0Available".
// Reordering the list or changing this text detaches progress already stored.
std::string AchievementsManager::AvailableKey(int i) { return "Achievement" + std::to_string(i) + "Available"; }
std::string AchievementsManager::ClaimedKey(int i) { return "Achievement" + std::to_string(i) + "Claimed"; }

void AchievementsManager::OnEnable() { Refresh(); }

void AchievementsManager::Refresh() {
    for (std::size_t n = 0; n < achievements.size(); ++n) {
        const int i = int(n);
        Achievements& entry = achievements[n];
        // Claimed is tested first, so it wins over whatever the available number says.
        if (Prefs::GetInt(ClaimedKey(i)) != 0) {
            Show(entry.claimedImage, true);
            Show(entry.claimButton, false);
            continue;
        }
        Show(entry.claimedImage, false);
        // Only exactly 1 means waiting; any other stored number is not a claim.
        const bool claimable = Prefs::GetInt(AvailableKey(i)) == 1;
        Show(entry.claimButton, claimable);
        if (claimable) canNotify = true;
    }
    Show(notification, canNotify);
    // Cleared for the next pass, since the loop only ever sets it; otherwise the mark would stay
    // after the last waiting entry is gone.
    canNotify = false;
}

void AchievementsManager::ClaimAchievement(int i) {
    if (i < 0 || std::size_t(i) >= achievements.size()) {
        Log::Error("AchievementsManager: there is no achievement ", i, " (", achievements.size(), " entries)");
        return;
    }
    // The button is gone once claimed; a second claim arriving anyway (two taps in one frame, a
    // script) must not pay twice.
    if (Prefs::GetInt(ClaimedKey(i)) != 0) {
        Log::Warning("AchievementsManager: achievement ", i, " was already claimed");
        return;
    }
    // Looked up before anything is written, so without a profile both stored numbers keep their
    // values and the claim can be tried again.
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!profile) {
        Log::Error("AchievementsManager: no profile; achievement ", i, " stays unclaimed");
        return;
    }
    Prefs::SetInt(ClaimedKey(i), 1);
    Prefs::SetInt(AvailableKey(i), 0);
    Achievements& entry = achievements[std::size_t(i)];
    Show(entry.claimButton, false);
    Show(entry.claimedImage, true);
    profile->AddCoins(entry.reward);
    // Hidden even when another entry still waits; the next showing brings it back.
    Show(notification, false);
    if (Text* label = coinsText.get()) label->SetText(std::to_string(profile->GetCoins()));
}

void AchievementsManager::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("achievements", achievements);
    visitor.Field("notification", notification);
    visitor.Field("canNotify", canNotify);
    visitor.Field("coinsText", coinsText);
}

} // namespace rs
