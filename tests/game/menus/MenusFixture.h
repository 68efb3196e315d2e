#pragma once

// The home screen's controllers on plain objects: a profile, a sound manager whose clicks are
// counted, and panels that are only shown or hidden.

#include <string>

#include "game/GameTestSupport.h"
#include "game/audio/SoundManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/Recorder.h"
#include "platform/media/AudioClip.h"
#include "platform/ui/Text.h"

namespace rs::test {

class MenusTest : public GameTest {
protected:
    MenusTest() { Recorder::Clear(); }

    // The long-lived objects the start-up scene makes; `coins` goes through the profile's cache.
    void MakeLongLived(int coins = 0) {
        Prefs::SetInt("Coins", coins);
        Make<DatabaseManager>("Profile");
        Make<SoundManager>("Sound", [](SoundManager& s) {
            s.soundsAudioSource = GameObject::Create("Effects")->AddComponent<AudioSource>();
            s.buttonClickClip = AudioClip::Generate("click", 0.05, 8000, [](double) { return 0.1f; });
        });
    }

    static GameObject* Panel(const std::string& name, bool shown = false) {
        GameObject* panel = GameObject::Create(name);
        panel->SetActive(shown);
        return panel;
    }
    static Text* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<Text>(); }

    // Button clicks since the last call.
    static int Clicks() {
        int n = 0;
        for (const auto& e : Recorder::Drain("sounds")) n += e["event"] == "oneshot" && e["clip"] == "click";
        return n;
    }
};

} // namespace rs::test
