#pragma once

// The home screen's controllers on plain objects: a profile, a sound manager with named clips
// whose plays are recorded, and panels that are only shown or hidden.

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/audio/SoundManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/Recorder.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Text.h"

namespace rs::test {

class MenusTest : public GameTest {
protected:
    MenusTest() { Recorder::Clear(); }

    // The long-lived objects the start-up scene makes. Profile keys are written before the
    // profile exists, as a stored save would be, so `coins` goes through the profile's cache. A
    // table test making them again keeps the live ones and gives the profile the new balance.
    void MakeLongLived(int coins = 0) {
        Prefs::SetInt("Coins", coins);
        if (profile && profile == DatabaseManager::instance.get()) {
            profile->coins = coins;
            return;
        }
        profile = Make<DatabaseManager>("Profile");
        sound = Make<SoundManager>("Sound", [](SoundManager& s) {
            s.soundsAudioSource = GameObject::Create("Effects")->AddComponent<AudioSource>();
            s.buttonClickClip = Clip("click");
            s.purchaseClip = Clip("purchase");
        });
    }

    static std::shared_ptr<AudioClip> Clip(const char* name) {
        return AudioClip::Generate(name, 0.05, 8000, [](double) { return 0.1f; });
    }
    static GameObject* Panel(const std::string& name, bool shown = false) {
        GameObject* panel = GameObject::Create(name);
        panel->SetActive(shown);
        return panel;
    }
    static Text* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<Text>(); }

    // The clips played since the last call, by name.
    static std::vector<std::string> Clips() {
        std::vector<std::string> out;
        for (const auto& e : Recorder::Drain("sounds")) {
            if (e["event"] == "oneshot") out.push_back(e["clip"].get<std::string>());
        }
        return out;
    }
    // Button clicks since the last call.
    static int Clicks() {
        int n = 0;
        for (const std::string& clip : Clips()) n += clip == "click";
        return n;
    }

    DatabaseManager* profile = nullptr;
    SoundManager* sound = nullptr;
};

} // namespace rs::test
