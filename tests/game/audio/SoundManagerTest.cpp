/*
 * Exercises SoundManager through its two audio sources: overlapping effects, stopping, volumes,
 * absent clips or sources, and the rule that one manager survives scene loads. Tests build a
 * manager with MakeManager, act on it, then read both the source's state and the "sounds" record
 * through SoundEvents. That record is shared and emptied by reading, so tests that compare it
 * drain it first to discard what setup left there.
 */
#include "game/GameTestSupport.h"
#include "game/audio/SoundManager.h"
#include "platform/core/SceneManager.h"

namespace rs::test {
namespace {

using Sound = GameTest;

// Fills the clip with a constant sample in code, so no sound file is needed. The default second
// far outlasts the single frame between two clicks, which keeps the first still sounding when the
// second starts.
std::shared_ptr<AudioClip> Clip(const char* name, double seconds = 1.0) {
    return AudioClip::Generate(name, seconds, 8000, [](double) { return 0.1f; });
}

// A manager with its two sources on child objects, as the home scene sets it up.
SoundManager* MakeManager(const std::string& name) {
    BuildScope build;
    GameObject* root = GameObject::Create(name);
    auto* manager = root->AddComponent<SoundManager>();
    // Being children of the root ties the sources to the manager's object, which the
    // duplicate-manager test relies on when it counts them.
    manager->bgAudioSource = GameObject::Create("Music", root->transform())->AddComponent<AudioSource>();
    manager->soundsAudioSource = GameObject::Create("Effects", root->transform())->AddComponent<AudioSource>();
    manager->buttonClickClip = Clip("click");
    return manager;
}

// Flattens each record to "event:clip" and empties the record, so a second call returns later
// events only. A stop names no clip and reads "stop:".
std::vector<std::string> SoundEvents() {
    std::vector<std::string> out;
    for (const auto& e : Recorder::Drain("sounds")) out.push_back(e["event"].get<std::string>() + ":" + e["clip"].get<std::string>());
    return out;
}

TEST_F(Sound, ClicksOverlapAndStopSilencesThemAll) {
    SoundManager* sm = MakeManager("SoundManager");
    Frames(1);
    Recorder::Drain("sounds");
    sm->PlayOneShotClip(sm->buttonClickClip);
    Frames(1);
    sm->PlayOneShotClip(sm->buttonClickClip);
    EXPECT_EQ(sm->soundsAudioSource->oneShotCount(), 2u) << "the second click does not cut the first";
    for (const auto& voice : sm->soundsAudioSource->oneShots()) {
        if (voice.active) {
            EXPECT_EQ(voice.volumeScale, 1.0f);
        }
    }

    sm->StopOneShotClip();
    EXPECT_EQ(sm->soundsAudioSource->oneShotCount(), 0u);
    EXPECT_FALSE(sm->soundsAudioSource->isPlaying());
    // Two voices were playing, yet one stop event is expected: the source is silenced as a whole,
    // not voice by voice.
    EXPECT_EQ(SoundEvents(), (std::vector<std::string>{"oneshot:click", "oneshot:click", "stop:"}));
}

TEST_F(Sound, AnAbsentClipDoesNothing) {
    SoundManager* sm = MakeManager("SoundManager");
    Frames(1);
    Recorder::Drain("sounds");
    // Covers a literal null and a clip field MakeManager leaves unset; neither may start a voice,
    // record an event or log a line.
    sm->PlayOneShotClip(nullptr);
    sm->PlayOneShotClip(sm->coinPickClip);   // never configured
    EXPECT_EQ(sm->soundsAudioSource->oneShotCount(), 0u);
    EXPECT_TRUE(SoundEvents().empty());
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(Sound, VolumesGoToTheirOwnSources) {
    SoundManager* sm = MakeManager("SoundManager");
    // The two values differ so that swapped sources would show, and both are exact in binary,
    // which lets EXPECT_EQ compare floats.
    sm->SetSoundFx(0.25f);
    sm->SetMusicFx(0.75f);
    EXPECT_EQ(sm->soundsAudioSource->volume(), 0.25f);
    EXPECT_EQ(sm->bgAudioSource->volume(), 0.75f);
}

TEST_F(Sound, AManagerWithoutSourcesWarnsInsteadOfThrowing) {
    auto* sm = Make<SoundManager>("SoundManager");
    EXPECT_NO_THROW(sm->PlayOneShotClip(Clip("coin")));
    EXPECT_NO_THROW(sm->StopOneShotClip());
    // Two calls without a source, two warnings in all.
    EXPECT_EQ(WarningsContaining("soundsAudioSource is not set"), 2u);
}

TEST_F(Sound, ASecondManagerRemovesItselfAndEffectsKeepPlayingThroughTheFirst) {
    // The builder runs on each load of "home", so loading it twice creates a second manager beside
    // the surviving first.
    engine.scenes().Register("home", 1, [] { MakeManager("SoundManager"); });
    ASSERT_TRUE(SceneManager::LoadScene("home"));
    Frames(1);
    Ref<SoundManager> first = SoundManager::instance;
    ASSERT_TRUE(first);

    ASSERT_TRUE(SceneManager::LoadScene("home"));
    Frames(2);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(FindObjectsOfType<SoundManager>(true).size(), 1u);
    // Each manager brings two sources, so a copy that left its children behind would make this
    // four.
    EXPECT_EQ(FindObjectsOfType<AudioSource>(true).size(), 2u) << "the copy took its sources with it";

    Recorder::Drain("sounds");
    SoundManager::instance->PlayOneShotClip(SoundManager::instance->buttonClickClip);
    EXPECT_EQ(first->soundsAudioSource->oneShotCount(), 1u);
    EXPECT_EQ(SoundEvents(), (std::vector<std::string>{"oneshot:click"}));
}

} // namespace
} // namespace rs::test
