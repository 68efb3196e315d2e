/*
 * Runs the AdMob wrapper and the native-advert panel against the simulated networks and checks
 * what they ask for, what they log and what ends up on the screen. Time moves in frames: a call
 * asks for a load, the simulator answers 0.5 s later, and at 60 frames a second the 31-frame waits
 * just pass that. Network calls are read by draining a recorder, so a test drains before the step
 * it cares about and then sees that step alone. Log lines are not drained, so their counts add up
 * over the test.
 */
#include "game/ads/AdsTestSupport.h"
#include "game/ads/Native_AdsController.h"
#include "platform/core/GameObjectImpl.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/SimulatedAd.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

class AdMob : public AdsTest {
protected:
    // Screen size and density are process-wide and the adaptive-width test changes them. Putting
    // them back here works even when an ASSERT leaves a test early, and the banner test relies on
    // the height of 720.
    ~AdMob() override {
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96);
        Screen::ResetSafeArea();
    }
    // Compares the whole line, unlike WarningsContaining, which takes a fragment: a log text with
    // one more full stop is not counted.
    std::size_t InfoLines(std::string_view text) const {
        std::size_t n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.level == LogLevel::Info && e.text == text;
        return n;
    }
};

TEST_F(AdMob, OneWrapperServesEveryScene) {
    engine.scenes().Register("startup", 0, [] { GameObject::Create("AdMob")->AddComponent<AdMob_QV>(); });
    ASSERT_TRUE(SceneManager::LoadScene("startup"));
    Frames(1);
    Ref<AdMob_QV> first = AdMob_QV::instance;
    ASSERT_TRUE(first);
    // The second load creates another AdMob object. The first wrapper has to stay registered, and
    // after two frames it must be the one left alive.
    ASSERT_TRUE(SceneManager::LoadScene("startup"));
    Frames(2);
    EXPECT_EQ(AdMob_QV::instance, first);
    EXPECT_EQ(FindObjectsOfType<AdMob_QV>(true).size(), 1u);
}

TEST_F(AdMob, AdaptiveBannerWidthIsTheSafeAreaInLayoutPixels) {
    struct Case {
        float safe, screen, scale;
        int width;
    };
    // The width is the safe width divided by the scale with the fraction cut off: 1080 / 2.75 =
    // 392.7 gives 392. A safe width of 0 falls back to the screen width, hence 392 again, and 1000
    // / 2 = 500 shows that the safe width wins over a wider screen.
    const Case cases[] = {{1080, 1080, 2.75f, 392}, {0, 1080, 2.75f, 392}, {1280, 1280, 1, 1280}, {1000, 1280, 2, 500}};
    for (const Case& c : cases) EXPECT_EQ(AdMob_QV::AdaptiveWidth(c.safe, c.screen, c.scale), c.width) << c.safe << " " << c.scale;

    Screen::SetSize(1080, 2280);
    // Scale is density over 96, so this is 2.75, and the first case of the table is repeated
    // through the real screen values.
    Screen::SetDpi(2.75f * 96);
    const AdSize size = AdMob_QV::SdkSize(BannerSize::Adaptive);
    EXPECT_EQ(size.width, 392);
    EXPECT_TRUE(size.adaptive);
    EXPECT_EQ(InfoLines("requesting width: 392"), 1u);
}

TEST_F(AdMob, BannerGoesWhereTheGameAskedThoughTheSdkCountsTopFirst) {
    EXPECT_EQ(int(AdMob_QV::SdkPosition(BannerPosition::Bottom)), int(AdPosition::Bottom));
    // The two enums number Bottom differently, so a plain cast from one to the other would not
    // give Bottom. The mapping has to go by name.
    EXPECT_NE(int(AdPosition::Bottom), int(BannerPosition::Bottom));
    for (BannerPosition where : {BannerPosition::Bottom, BannerPosition::Top}) {
        // Each pass needs its own wrapper. The objects of the pass before are still alive and the
        // first registered wrapper is the one kept, so the registration is cleared by hand.
        AdMob_QV::Reset();
        AdMob_QV::instance = nullptr;
        Make<AdsIds_QV>("Ids", [where](AdsIds_QV& ids) {
            ids.adMobBanner = "unit";
            ids.bannerPosition = where;
        });
        auto* admob = Make<AdMob_QV>("AdMob" + std::to_string(int(where)));
        Frames(1);
        admob->RequestBanner();
        Frames(31);
        Canvas::LayoutAll();
        GameObject* strip = GameObject::Find("AdOverlay/Banners/Banner0");
        ASSERT_TRUE(strip);
        const ScreenRect& r = strip->GetComponent<UIRect>()->screenRect();
        // Screen rectangles count y from the bottom edge: a bottom strip starts at 0, and a top
        // strip ends at the screen height, 720.
        if (where == BannerPosition::Bottom) EXPECT_NEAR(r.y, 0, 1);
        else EXPECT_NEAR(r.y + r.height, 720, 1);
        admob->DestroyBanner();
        Frames(1);
        EXPECT_FALSE(GameObject::Find("AdOverlay/Banners/Banner0"));
    }
}

TEST_F(AdMob, InterstitialKeepsLoadingAndLogsItsEvents) {
    // Set before StartAds so that the loads made at start-up fail too. The 40 frames then let
    // those failures arrive before the log is drained.
    Fill(false);
    StartAds();
    Frames(40);
    DrainAdLines();
    // Nothing loaded: each readiness check starts a fresh load and drops the one before.
    EXPECT_FALSE(AdMob_QV::instance->IsInterstitialReady());
    EXPECT_FALSE(AdMob_QV::instance->IsInterstitialReady());
    EXPECT_EQ(DrainAdLines(), (Strings{"admob interstitial destroy", "admob interstitial load", "admob interstitial destroy",
                                        "admob interstitial load"}));
    Frames(31);
    // Two loads were asked for but one failure comes back: the load that was dropped never
    // reports.
    EXPECT_EQ(DrainAdLines(), Strings{"admob interstitial failed"});
    EXPECT_EQ(InfoLines("HandleInterstitialFailedToLoad event received with message: No fill"), 2u) << "start-up and the last check";

    Fill(true);
    // Called for its side effect: nothing is loaded, so the check starts a load, this time with
    // fill on. The check after the wait finds it ready.
    AdMob_QV::instance->IsInterstitialReady();
    Frames(31);
    ASSERT_TRUE(AdMob_QV::instance->IsInterstitialReady());
    DrainAdLines();
    // Shown, then closed: a load at show time and another at the closed event.
    AdMob_QV::instance->ShowInterstitial();
    Frames(1);
    AdNetworks::Instance().Close();
    Frames(1);
    EXPECT_EQ(Loads(DrainAdLines()), (Strings{"admob interstitial", "admob interstitial"}));
    // Just the load begun by the readiness check has answered. The two asked for around the show
    // still have most of their 0.5 s to run.
    EXPECT_EQ(InfoLines("HandleInterstitialLoaded event received."), 1u);
    EXPECT_EQ(InfoLines("HandleInterstitialOpened event received"), 1u);
    EXPECT_EQ(InfoLines("HandleInterstitialClosed event received"), 1u);
    // StartAds uses "unit" as the AdMob ids, so this proves that no id reaches the log. A log text
    // that merely contains that word fails here too.
    for (const LogEntry& e : Log::Captured()) EXPECT_EQ(e.text.find("unit"), std::string::npos) << e.text;
}

TEST_F(AdMob, RewardedVideoLoadsAgainWhenClosedOrMissing) {
    Fill(false);
    StartAds();
    Frames(40);
    DrainAdLines();
    // Asking to show with nothing loaded does two things: it logs the refusal and starts a load.
    // Below, the same call with fill on is what brings in the video that is then shown.
    AdMob_QV::instance->ShowRewardedAdmob();
    EXPECT_EQ(InfoLines("Rewarded ad is not ready yet"), 1u);
    EXPECT_EQ(Loads(DrainAdLines()), Strings{"admob rewarded"});
    Fill(true);
    AdMob_QV::instance->ShowRewardedAdmob();
    Frames(31);
    ASSERT_TRUE(AdMob_QV::IsRewardedAdLoaded());
    AdMob_QV::instance->ShowRewardedAdmob();
    Frames(1);
    ASSERT_TRUE(AdNetworks::Instance().coversScreen());
    // Finish answers with an error text, so empty means that the video on screen was played to its
    // end.
    EXPECT_EQ(AdNetworks::Instance().Finish(), "");
    Frames(2);
    const Strings lines = DrainAdLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "admob rewarded earned"), lines.end());
    EXPECT_EQ(lines.back(), "admob rewarded load") << "closed: the next video loads";
    const auto toasts = Recorder::Drain("toasts");
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back()["text"], "Reward has added");
}

TEST_F(AdMob, EveryRequestCarriesTheConfiguredTestDevice) {
    // Set before StartAds, because the requests looked at below are the ones made while starting.
    AppConfig::Set("adMobTestDevice", "123456789012345");
    StartAds();
    const auto entries = Recorder::Drain("ads");
    int loads = 0;
    for (const auto& e : entries) {
        if (e.value("network", "") == "admob" && e.value("call", "") == "load") {
            ++loads;
            EXPECT_TRUE(e["testDevice"].get<bool>()) << e.dump();
        }
    }
    // An exact count, so the loop above cannot pass by finding no loads at all.
    EXPECT_EQ(loads, 2);
    // Five digits are not a device id: the request is still built, but without a test device, and
    // one warning says why.
    AppConfig::Set("adMobTestDevice", "12345");
    EXPECT_FALSE(AdMob_QV::CreateAdRequest().testDevices().size());
    EXPECT_EQ(WarningsContaining("15 decimal digits"), 1u);
}

class NativeAds : public AdsTest {
protected:
    // The holder is inactive while the parts are wired, so enabling it later is what starts the
    // first load, with the fields in place. The panel is a separate object and not a child of the
    // holder, so hiding the panel does not disable the controller. The text sits under its button
    // because the click target is found as the text's parent.
    Native_AdsController* MakeController() {
        GameObject* holder = GameObject::Create("Native");
        holder->SetActive(false);
        auto* c = holder->AddComponent<Native_AdsController>();
        GameObject* panel = GameObject::Create("NativePanel");
        c->nativePanel = panel;
        c->mainImage = GameObject::Create("Picture", panel->transform())->AddComponent<Image>();
        c->headline = GameObject::Create("Headline", panel->transform())->AddComponent<Text>();
        GameObject* button = GameObject::Create("InstallButton", panel->transform());
        c->text_btn = GameObject::Create("Text", button->transform())->AddComponent<Text>();
        c->adChoice = GameObject::Create("AdChoices", panel->transform())->AddComponent<Image>();
        c->mainBodyText = GameObject::Create("Body", panel->transform())->AddComponent<Text>();
        Native_AdsController::nativeAdsID = "unit";
        return c;
    }
};

TEST_F(NativeAds, PanelFillsFromOneAdvertAndIsNotAskedTwiceWhileLoading) {
    Native_AdsController* c = MakeController();
    c->gameObject()->SetActive(true);
    EXPECT_EQ(c->adStatus, AdStatus::Progress);
    // Off and on again while the first load is still in progress. The two enables must add up to
    // one load.
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    EXPECT_EQ(Loads(DrainAdLines()), Strings{"admob native"});
    EXPECT_FALSE(c->nativePanel->activeSelf());
    Frames(31);
    EXPECT_EQ(c->adStatus, AdStatus::Loaded);
    EXPECT_TRUE(c->nativePanel->activeSelf());
    EXPECT_FALSE(c->headline->text().empty());
    EXPECT_FALSE(c->mainBodyText->text().empty());
    EXPECT_FALSE(c->text_btn->text().empty());
    EXPECT_TRUE(c->mainImage->sprite);
    EXPECT_TRUE(c->adChoice->sprite);
    EXPECT_EQ(c->newNativeAd->callToActionTarget(), c->text_btn->transform()->parent()->gameObject());

    // Enabled again once loaded: hidden until the next advert is in place; the old one released once.
    auto shown = c->newNativeAd;
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    EXPECT_FALSE(c->nativePanel->activeSelf());
    // The old advert is released at the enable, before its successor has loaded. The pointer kept
    // in shown is what lets the test still ask it.
    EXPECT_TRUE(shown->destroyed());
    Frames(31);
    EXPECT_TRUE(c->nativePanel->activeSelf());
    EXPECT_NE(c->newNativeAd, shown);
    EXPECT_EQ(WarningsContaining("released twice"), 0u);

    // A failed load waits for the next enable.
    AdNetworks::Instance().settings(AdNetwork::AdMob, AdFormat::Native).fill = false;
    // Fill affects loads from here on, so the advert now on the panel is unaffected until this
    // enable lets it go and asks for another.
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    Frames(31);
    EXPECT_EQ(c->adStatus, AdStatus::Failed);
    EXPECT_FALSE(c->nativePanel->activeSelf());
}

} // namespace
} // namespace rs::test
