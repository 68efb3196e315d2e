#pragma once

// The home screen's controllers in isolation: a profile, a sound manager with named clips, and
// panels as plain objects the controllers show and hide.

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/audio/SoundManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace rs::test {

class MenusTest : public GameTest {
protected:
    // Profile keys are written before the profile exists, as a stored save would be. A table
    // test building again keeps the live profile and gives it the new balance.
    void MakeProfile(int coins = 0) {
        Prefs::SetInt("Coins", coins);
        if (profile) {
            profile->coins = coins;
            return;
        }
        profile = Make<DatabaseManager>("DatabaseManager");
        BuildScope build;
        GameObject* root = GameObject::Create("SoundManager");
        sound = root->AddComponent<SoundManager>();
        sound->soundsAudioSource = GameObject::Create("Effects", root->transform())->AddComponent<AudioSource>();
        sound->buttonClickClip = Clip("click");
        sound->purchaseClip = Clip("purchase");
    }

    static std::shared_ptr<AudioClip> Clip(const char* name) {
        return AudioClip::Generate(name, 0.1, 8000, [](double) { return 0.1f; });
    }
    static GameObject* Panel(const std::string& name, bool shown = false) {
        GameObject* panel = GameObject::Create(name);
        panel->SetActive(shown);
        return panel;
    }
    // The clips played since the last call, by name.
    static std::vector<std::string> Clips() {
        std::vector<std::string> out;
        for (const auto& e : Recorder::Drain("sounds")) {
            if (e["event"] == "oneshot") out.push_back(e["clip"].get<std::string>());
        }
        return out;
    }

    DatabaseManager* profile = nullptr;
    SoundManager* sound = nullptr;
};

} // namespace rs::test
