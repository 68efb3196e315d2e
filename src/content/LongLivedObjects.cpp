/*
 * Creates the objects that outlive a single scene: profile, ad wrappers, reward controller, sound,
 * connectivity probe and localisation. The singletons that EnsureLongLivedObjects makes directly
 * are each tested for first, so any scene builder can call it at its start and a repeated call
 * makes no second one while the first lives. The two local makers cover the objects whose fields
 * must be filled in after creation.
 */
#include "content/LongLivedObjects.h"

#include "content/ads/AdsSetup.h"
#include "content/localisation/LocalisedLabels.h"
#include "game/ads/AdMob_QV.h"
#include "game/ads/Data_QV.h"
#include "game/ads/Lovin_QV.h"
#include "game/ads/RewardedAdsController.h"
#include "game/audio/SoundManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SoundSynth.h"

namespace rs {

namespace {

// Where the main menu's outside pages lead.
constexpr const char* kMoreGamesURL = "https://play.google.com/store/apps/developer?id=Lumen42+Games";
constexpr const char* kPrivacyPolicyURL = "https://lumen42.github.io/roadside/privacy.html";

void MakeProfile() {
    auto* profile = GameObject::Create("DatabaseManager")->AddComponent<DatabaseManager>();
    profile->moreGamesURL = kMoreGamesURL;
    profile->privacyPolicyURL = kPrivacyPolicyURL;
}

void MakeSoundManager() {
    GameObject* object = GameObject::Create("SoundManager");
    // The music loops for the whole run; the listener's master volume scales it with the effects.
    auto* music = object->AddComponent<AudioSource>();
    music->SetClip(SoundSynth::Get("BackgroundMusic"));
    music->loop = true;
    music->SetVolume(0.5f);
    // A source of its own on a child object, so effects keep a clip and volume apart from the
    // looping music. It has no clip yet, hence no playing on awake.
    auto* effects = GameObject::Create("Effects", object->transform())->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    // Added once both sources exist. Clips are looked up by name, so each string must match one
    // that SoundSynth knows.
    auto* sound = object->AddComponent<SoundManager>();
    sound->bgAudioSource = music;
    sound->soundsAudioSource = effects;
    sound->buttonClickClip = SoundSynth::Get("ButtonClick");
    sound->coinPickClip = SoundSynth::Get("CoinPickup");
    sound->purchaseClip = SoundSynth::Get("Purchase");
    sound->levelCompleteClip = SoundSynth::Get("LevelComplete");
    sound->coinsCounting = SoundSynth::Get("CoinCounting");
    sound->brilliant = SoundSynth::Get("Brilliant");
    sound->coinsBlastClip = SoundSynth::Get("CoinsPaid");
}

} // namespace

void EnsureLongLivedObjects() {
    if (!DatabaseManager::instance) MakeProfile();
    // This one test guards the configuration too, so a second AdsIds_QV is not made here while the
    // AdMob wrapper lives.
    if (!AdMob_QV::instance) {
        // The configuration first: the wrappers start with its ids.
        MakeAdsConfiguration();
        GameObject::Create("AdMob_QV")->AddComponent<AdMob_QV>();
    }
    if (!Lovin_QV::instance) GameObject::Create("Lovin_QV")->AddComponent<Lovin_QV>();
    if (!RewardedAdsController::Instance) GameObject::Create("RewardedAdsController")->AddComponent<RewardedAdsController>();
    if (!Data_QV::instance) GameObject::Create("Data_QV")->AddComponent<Data_QV>();
    if (!SoundManager::instance) MakeSoundManager();
    EnsureConnectivityProbe();
    EnsureLocalisation();
}

} // namespace rs
