#include <string>
#include <vector>

#include "content/ContentTestSupport.h"
#include "game/audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs::test {
namespace {

class HomeSceneTest : public GameSceneContentTest {
protected:
    ~HomeSceneTest() override { AudioListener::Reset(); }
    void StartGame() {
        ASSERT_TRUE(SceneManager::LoadScene(0));
        Frames(1);
        ASSERT_EQ(SceneManager::GetActiveScene().name, "startup");
        Frames(2);
        ASSERT_EQ(SceneManager::GetActiveScene().name, "home");
    }
    static int Clicks() {
        int n = 0;
        for (const auto& e : Recorder::Drain("sounds")) n += e["event"] == "oneshot" && e["clip"] == "ButtonClick";
        return n;
    }
};

TEST_F(HomeSceneTest, TheMusicLoopsOnTheLongLivedSoundManagerUnderTheMasterVolume) {
    StartGame();
    SoundManager* sound = SoundManager::instance.get();
    ASSERT_NE(sound, nullptr);
    AudioSource* music = sound->bgAudioSource.get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    const float full = music->EffectiveVolume();
    EXPECT_GT(full, 0.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), full * 0.25f);
    // The same manager, still playing, once the level and the home scene load again.
    SceneManager::LoadScene("game");
    Frames(2);
    SceneManager::LoadScene("home");
    Frames(2);
    EXPECT_EQ(SoundManager::instance.get(), sound);
    EXPECT_TRUE(music->isPlaying());
}

// Every button of the main page and of every screen it opens answers a press with the click
// (the quit and consent buttons excepted) and never with a crash or an error.
TEST_F(HomeSceneTest, EveryButtonOfTheHomeScreensClicks) {
    Prefs::SetInt("PrivacyPolicy", 1);
    StartGame();
    const std::vector<std::string> silent{"QuitButton", "YesButton", "NoButton", "AcceptButton", "DeclineButton"};
    const std::vector<std::string> leaves{"YesButton", "DeclineButton", "SelectButton", "PlayButton", "Level1"};
    std::vector<std::string> pressed;
    bool settingsSetUp = false;
    // The daily calendar opens over the home screen at start, and again from its button.
    GameObject* calendar = GameObject::Find("DailyRewards/DailyRewardsPanel");
    ASSERT_NE(calendar, nullptr);
    Frames(1);
    EXPECT_TRUE(calendar->activeSelf());
    Canvas::LayoutAll();
    for (Button* b : GameObject::Find("Canvas")->GetComponentsInChildren<Button>(true)) {
        calendar->SetActive(false);
        Canvas::LayoutAll();
        const std::string name = b->gameObject()->name();
        // The ways out of the scene are tried elsewhere.
        if (std::find(leaves.begin(), leaves.end(), name) != leaves.end()) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        Clicks();
        if (!ClickAsPlayer(*b->gameObject()).empty()) continue;
        pressed.push_back(name);
        const bool quiet = std::find(silent.begin(), silent.end(), name) != silent.end();
        // Settings shown the first time also click for the stored quality and controls.
        int expected = quiet ? 0 : 1;
        if (name == "SettingsButton" && !settingsSetUp) {
            expected = 3;
            settingsSetUp = true;
        }
        EXPECT_EQ(Clicks(), expected) << name;
        Frames(1);
        Canvas::LayoutAll();
    }
    EXPECT_GE(pressed.size(), 10u);
    EXPECT_EQ(ErrorsContaining(""), 0u) << AllLog();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "home");
}

} // namespace
} // namespace rs::test
