/*
 * Plays through the life of simulated adverts as both the game and the player. The game side uses
 * the networks' front classes to load, show and listen for events. The player side goes through
 * the shared hub, whose Skip, Close and Finish act on the advert on screen and give a reason when
 * they refuse. Answers and events arrive in later frames of 1/60 s, so a check on them has to
 * follow a Frames call. The hub's settings for a network and format decide fill, delay and video
 * length, and outlast the advert that used them.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/sdk/AdSimTestSupport.h"
#include "platform/sdk/ads/AdLoader.h"
#include "platform/sdk/ads/AppLovin.h"
#include "platform/sdk/ads/AppLovinEventReceiver.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/EngineAds.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/NativeAd.h"
#include "platform/sdk/ads/RewardedAd.h"
#include "platform/sdk/ads/SimulatedAd.h"
#include "platform/media/Texture.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class AdNetworksTest : public AdSimTest {};

// The load is answered at 0.5 s, so it is still pending after 29 frames and the 30th brings it.
// Show and Close cover and free the screen at once, whereas the matching events wait for the next
// frame.
TEST_F(AdNetworksTest, InterstitialAnswersInLaterFramesAndCoversTheScreenUntilClosed) {
    InterstitialAd ad("unit");
    int loaded = 0, opened = 0, closed = 0;
    ad.OnAdLoaded().Add([&] { ++loaded; });
    ad.OnAdOpening().Add([&] { ++opened; });
    ad.OnAdClosed().Add([&](bool) { ++closed; });
    ad.LoadAd(AdRequest());
    Frames(29);   // 0.483 s
    EXPECT_FALSE(ad.IsLoaded());
    Frames(1);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(loaded, 1);

    ad.Show();
    EXPECT_TRUE(hub().coversScreen());
    EXPECT_EQ(opened, 0) << "the opening event comes in a later frame";
    Frames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(hub().Skip(), "an interstitial has no skip button: close it");
    EXPECT_EQ(hub().Close(), "");
    EXPECT_FALSE(hub().coversScreen());
    EXPECT_EQ(closed, 0);
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(AdLines(), (Strings{"admob interstitial load", "admob interstitial loaded", "admob interstitial show",
                                  "admob interstitial opening", "admob interstitial close", "admob interstitial closed"}));
}

// As a phone pauses the app behind a full-screen advert, game time stands still while one shows
// (a video at a ticket gate must not cost level time); real time and banners do not stop it.
TEST_F(AdNetworksTest, GameTimeStandsStillOnlyWhileAFullScreenAdvertShows) {
    BannerView banner("unit", AdSize::Banner, AdPosition::Bottom);
    banner.LoadAd(AdRequest());
    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest());
    Frames(40);
    ASSERT_TRUE(ad.IsLoaded());
    const double before = Time::timeAsDouble();
    // 40 frames are about 0.67 s, so game time must have kept running although a banner was loaded
    // as well.
    EXPECT_GT(before, 0.6);
    ad.Show();
    const double unscaledBefore = Time::unscaledTimeAsDouble();
    Frames(120);
    EXPECT_TRUE(hub().coversScreen());
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), before);
    EXPECT_NEAR(Time::unscaledTimeAsDouble() - unscaledBefore, 2.0, 0.05);
    EXPECT_EQ(hub().Close(), "");
    Frames(60);
    EXPECT_FALSE(hub().coversScreen());
    EXPECT_NEAR(Time::timeAsDouble() - before, 1.0, 0.05);
    EXPECT_FALSE(Time::suspended());
}

TEST_F(AdNetworksTest, FailedLoadsSayWhy) {
    struct Case {
        const char* why;
        bool fill;
        bool reachable;
        std::string unit;
        std::string message;
    };
    const Case cases[] = {
        {"no fill", false, true, "unit", "No fill"},
        {"no route", true, false, "unit", "Network error: the device has no route to the ad server"},
        {"no id", true, true, "", "Invalid request: no ad unit id or SDK key is configured"},
    };
    // Fill and reachability are set anew for each case, because both outlast the advert and would
    // otherwise carry over from the case before.
    for (const Case& c : cases) {
        hub().settings(AdNetwork::AdMob, AdFormat::Interstitial).fill = c.fill;
        Reachability::Force(c.reachable);
        InterstitialAd ad(c.unit);
        std::string message;
        ad.OnAdFailedToLoad().Add([&](const std::string& m) { message = m; });
        ad.LoadAd(AdRequest());
        Frames(31);
        EXPECT_FALSE(ad.IsLoaded()) << c.why;
        EXPECT_EQ(message, c.message) << c.why;
    }
}

// What Destroy does depends on the advert's state. While it loads, the answer is dropped and the
// handler never runs. Once on screen it stays until it is closed, and the closed event still
// reaches the handler although the owning object has been freed.
TEST_F(AdNetworksTest, ReleasedAdvertsDropLoadAnswersButAShownOneStillCloses) {
    auto loading = std::make_unique<InterstitialAd>("unit");
    int answers = 0;
    loading->OnAdLoaded().Add([&] { ++answers; });
    loading->LoadAd(AdRequest());
    loading->Destroy();
    Frames(40);
    EXPECT_EQ(answers, 0);

    auto shown = std::make_unique<InterstitialAd>("unit");
    int closed = 0;
    shown->OnAdClosed().Add([&](bool) { ++closed; });
    shown->LoadAd(AdRequest());
    Frames(31);
    shown->Show();
    shown->Destroy();
    shown.reset();
    Frames(1);
    EXPECT_TRUE(hub().coversScreen());
    EXPECT_EQ(hub().Close(), "");
    Frames(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworksTest, RewardedVideoSkipsAfterItsTimeAndEarnsOnlyWhenWatched) {
    hub().settings(AdNetwork::AdMob, AdFormat::Rewarded).videoSeconds = 10;
    // Loads and shows a fresh rewarded advert, lets act play the viewer, and returns how often the
    // reward came and the watched flag of each closing. Keeping the flags in a list makes a second
    // closing visible.
    auto run = [&](const std::function<void()>& act) {
        RewardedAd ad("unit");
        int earned = 0;
        std::vector<bool> closed;
        ad.OnUserEarnedReward().Add([&] { ++earned; });
        ad.OnAdClosed().Add([&](bool watched) { closed.push_back(watched); });
        ad.LoadAd(AdRequest());
        Frames(31);
        ad.Show();
        act();
        Frames(2);
        return std::make_pair(earned, closed);
    };
    // Skipping waits for the skip time; then closes without the reward.
    auto skipped = run([&] {
        // After one second, 4 of the 5 seconds before skipping remain, which is the number in the
        // refusal. Another 4 * 60 frames reach the limit, still well inside the 10 s video.
        Frames(60);
        EXPECT_EQ(hub().Skip(), "the video can be skipped in 4 s");
        EXPECT_EQ(hub().Close(), "the video is still playing: skip it or let it finish");
        Frames(4 * 60);
        EXPECT_EQ(hub().Skip(), "");
    });
    EXPECT_EQ(skipped.first, 0);
    EXPECT_EQ(skipped.second, std::vector<bool>{false});
    // Finish: the reward, then closed.
    auto finished = run([&] { EXPECT_EQ(hub().Finish(), ""); });
    EXPECT_EQ(finished.first, 1);
    EXPECT_EQ(finished.second, std::vector<bool>{true});
    // Played to its end: the reward at the end, closed when the player closes it.
    auto watched = run([&] {
        Frames(10 * 60 + 1);
        EXPECT_TRUE(hub().videoEnded());
        EXPECT_EQ(hub().Close(), "");
    });
    EXPECT_EQ(watched.first, 1);
    EXPECT_EQ(watched.second, std::vector<bool>{true});
    // Unskippable videos.
    hub().settings(AdNetwork::AdMob, AdFormat::Rewarded).skipAfter = -1;
    run([&] {
        Frames(9 * 60);
        EXPECT_EQ(hub().Skip(), "this video cannot be skipped");
        hub().Finish();
    });
}

// The same advert is refused for two reasons in turn: it hasn't loaded, then another one holds the
// screen. The reason comes as an event a frame later, not from Show itself.
TEST_F(AdNetworksTest, OnlyOneFullScreenAdvertAtATimeAndAShowThatCannotHappenSaysSo) {
    RewardedAd first("unit"), second("unit");
    std::string refused;
    second.OnAdFailedToShow().Add([&](const std::string& why) { refused = why; });
    first.LoadAd(AdRequest());
    second.LoadAd(AdRequest());
    second.Show();
    Frames(1);
    EXPECT_EQ(refused, "not loaded");
    Frames(30);
    first.Show();
    second.Show();
    Frames(1);
    EXPECT_EQ(refused, "another advert is on screen");
    EXPECT_EQ(hub().showing()->network(), AdNetwork::AdMob);
}

// The service loads its placements by itself after Initialize and reports a result for each Show.
// The three results compared below come from a call before Initialize, a rewarded video skipped
// after 5 s, and an interstitial that was closed, which counts as finished.
TEST_F(AdNetworksTest, EngineServiceLoadsItsPlacementsAndAnswersWithAShowResult) {
    EXPECT_FALSE(EngineAds::IsReady());
    std::vector<EngineAds::ShowResult> results;
    auto record = [&](EngineAds::ShowResult r) { results.push_back(r); };
    EngineAds::Show("", record);
    EngineAds::Initialize("game", false);
    Frames(31);
    EXPECT_TRUE(EngineAds::IsReady());
    EXPECT_TRUE(EngineAds::IsReady(EngineAds::rewardedPlacement));
    EXPECT_FALSE(EngineAds::IsReady("elsewhere"));

    EngineAds::Show(EngineAds::rewardedPlacement, record);
    Frames(5 * 60 + 1);
    EXPECT_EQ(hub().Skip(), "");
    Frames(1);
    EngineAds::Show("", record);
    EXPECT_EQ(hub().Close(), "");
    Frames(1);
    EXPECT_EQ(results, (std::vector<EngineAds::ShowResult>{EngineAds::ShowResult::Failed, EngineAds::ShowResult::Skipped,
                                                            EngineAds::ShowResult::Finished}));
    EXPECT_FALSE(EngineAds::IsReady()) << "a shown placement loads again";
    Frames(31);
    EXPECT_TRUE(EngineAds::IsReady());

    // A failed placement loads again when asked for.
    hub().settings(AdNetwork::Engine, AdFormat::Interstitial).fill = false;
    // This shows the advert that was loaded earlier; only its replacement meets the missing fill,
    // and 40 frames are enough for that load to fail.
    EngineAds::Show("", record);
    EXPECT_EQ(hub().Close(), "");
    Frames(40);
    // Clearing leaves the record to the next call alone: IsReady answers no and starts a new load
    // as it does so, which the single line shows.
    Recorder::Clear();
    EXPECT_FALSE(EngineAds::IsReady());
    EXPECT_EQ(AdLines(), Strings{"engine interstitial load"});
}

// Receives the text events. It is a component because the sender is given only an object's name
// and has to find the receiver on that object.
class Listener final : public Behaviour, public AppLovinEventReceiver {
public:
    std::vector<std::string> heard;
    void onAppLovinEventReceived(const std::string& ev) override { heard.push_back(ev); }
};

TEST_F(AdNetworksTest, AppLovinSendsItsEventsAsTextsToTheListenerObjectByName) {
    auto* listener = GameObject::Create("LovinListener")->AddComponent<Listener>();
    AppLovin::SetSdkKey("key");
    AppLovin::InitializeSdk();
    AppLovin::SetUnityAdListener("LovinListener");
    AppLovin::PreloadInterstitial();
    // Only one LOADEDINTER is heard for the two preloads, although both requests appear in the
    // recorded lines.
    AppLovin::PreloadInterstitial();
    AppLovin::LoadRewardedInterstitial();
    Frames(31);
    ASSERT_TRUE(AppLovin::HasPreloadedInterstitial());
    ASSERT_TRUE(AppLovin::IsIncentInterstitialReady());
    AppLovin::ShowInterstitial();
    Frames(1);
    hub().Close();
    Frames(1);
    AppLovin::ShowRewardedInterstitial();
    Frames(1);
    hub().Finish();
    Frames(2);
    EXPECT_EQ(listener->heard, (Strings{"LOADEDINTER", "LOADEDREWARDED", "DISPLAYEDINTER", "HIDDENINTER", "DISPLAYEDREWARDED",
                                        "VIDEOBEGAN", "REWARDAPPROVEDINFO|10|coins", "VIDEOSTOPPED", "HIDDENREWARDED"}));
    const Strings lines = AdLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "applovin interstitial load"), 2) << "the second preload is recorded, not run";

    // A failed rewarded load says LOADFAILED; with no listener object the text is lost, loudly.
    hub().settings(AdNetwork::AppLovin, AdFormat::Rewarded).fill = false;
    AppLovin::LoadRewardedInterstitial();
    Frames(31);
    EXPECT_EQ(listener->heard.back(), "LOADFAILED");
    AppLovin::SetUnityAdListener("Nobody");
    // With no object of that name there is nobody to call, yet the record keeps the text, with
    // null as its receiver.
    AppLovin::LoadRewardedInterstitial();
    Frames(31);
    const auto entries = Recorder::Drain("ads");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back()["text"], "LOADFAILED");
    EXPECT_TRUE(entries.back()["to"].is_null());
}

// The advert comes as a shared pointer through the event, and the handler moves it into got, which
// keeps it alive for the checks. A second Destroy is tolerated and must leave exactly one warning
// in the log.
TEST_F(AdNetworksTest, NativeLoaderHandsOutAdvertsWithTheirParts) {
    AdLoader loader("unit");
    std::shared_ptr<NativeAd> got;
    loader.OnUnifiedNativeAdLoaded().Add([&](std::shared_ptr<NativeAd> ad) { got = std::move(ad); });
    loader.LoadAd(AdRequest());
    Frames(31);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->GetHeadlineText().empty());
    EXPECT_FALSE(got->GetBodyText().empty());
    EXPECT_FALSE(got->GetCallToActionText().empty());
    ASSERT_EQ(got->GetImageTextures().size(), 1u);
    EXPECT_FALSE(got->GetImageTextures()[0]->empty());
    EXPECT_TRUE(got->GetAdChoicesLogoTexture());
    got->Destroy();
    got->Destroy();
    std::size_t warnings = 0;
    for (const LogEntry& e : Log::Captured()) warnings += e.text.find("released twice") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

// Drives the hub by JSON commands. A command is checked as a whole before it is applied. Leaving
// out network and format widens a setting to each combination, while naming both changes just that
// one.
TEST_F(AdNetworksTest, AutomationChangesSettingsAllOrNothingAndActsAsThePlayer) {
    auto reply = hub().Command({{"cmd", "ads"}, {"network", "applovin"}, {"format", "rewarded"}, {"fill", false}, {"latency", 1.5}});
    ASSERT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_FALSE(hub().settings(AdNetwork::AppLovin, AdFormat::Rewarded).fill);
    EXPECT_FLOAT_EQ(hub().settings(AdNetwork::AppLovin, AdFormat::Rewarded).latencyMin, 1.5f);
    EXPECT_TRUE(hub().settings(AdNetwork::AppLovin, AdFormat::Interstitial).fill);

    // nlohmann::json turns a braced list of pairs that start with a string into an object, so each
    // row is one command. Some rows hold an unknown name or a wrong value; others can't be carried
    // out, such as closing when nothing is on screen.
    const nlohmann::json refused[] = {
        {{"network", "facebook"}, {"fill", false}},
        {{"format", "video"}},
        {{"fill", "no"}},
        {{"fill", false}, {"latency", -1}},
        {{"colour", "red"}},
        {{"action", "dance"}},
        {{"action", "close"}},
        {{"action", "show"}, {"network", "admob"}},
        {{"action", "show"}, {"network", "admob"}, {"format", "banner"}},
    };
    for (const auto& r : refused) {
        auto answer = hub().Command(r);
        EXPECT_FALSE(answer["ok"]) << r.dump();
        EXPECT_TRUE(answer["error"].is_string()) << r.dump();
    }
    // One refused row pairs a valid fill of false with a latency of -1 and names no network, so a
    // half-applied command would show up here.
    EXPECT_TRUE(hub().settings(AdNetwork::AdMob, AdFormat::Banner).fill) << "a refused command changes nothing";

    // A test advert shows at once, fill or not; a second waits for the first to go.
    ASSERT_TRUE(hub().Command({{"fill", false}})["ok"]);
    auto shown = hub().Command({{"action", "show"}, {"network", "engine"}, {"format", "rewarded"}});
    ASSERT_TRUE(shown["ok"]) << shown.dump();
    EXPECT_EQ(shown["showing"]["network"], "engine");
    EXPECT_FALSE(hub().Command({{"action", "show"}, {"network", "admob"}, {"format", "interstitial"}})["ok"]);
    EXPECT_TRUE(hub().Command({{"action", "finish"}})["ok"]);
    for (int n = 0; n < adNetworkCount; ++n) {
        for (int f = 0; f < adFormatCount; ++f) EXPECT_FALSE(hub().settings(AdNetwork(n), AdFormat(f)).fill);
    }
}

// The defaults section applies across networks and formats, and the network entries then override
// single fields. A bad entry is logged as an error and passed over without costing the rest of the
// section.
TEST_F(AdNetworksTest, ConfigurationSectionSetsDefaultsPerNetworkAndKeepsDefaultsForBadFields) {
    hub().Reset();
    hub().Configure({{"defaults", {{"latency", {1.0, 1.0}}, {"videoSeconds", 20}}},
                     {"networks", {{"engine", {{"interstitial", {{"fill", false}, {"failureMessage", "Empty"}}}}},
                                   {"admob", {{"rewarded", {{"skipAfter", "soon"}}}}},
                                   {"facebook", {{"banner", {{"fill", false}}}}}}},
                     {"reward", {{"amount", 25}, {"currency", "gems"}}}});
    // A latency given as a pair is the lowest and highest delay. AppLovin has no entry of its own
    // and takes it from the defaults.
    EXPECT_FLOAT_EQ(hub().settings(AdNetwork::AppLovin, AdFormat::Banner).latencyMax, 1.0f);
    EXPECT_FLOAT_EQ(hub().settings(AdNetwork::AdMob, AdFormat::Rewarded).videoSeconds, 20.0f);
    // The text given as skip time is rejected and the field keeps 5 s, while the same advert still
    // gets its video length from the defaults.
    EXPECT_FLOAT_EQ(hub().settings(AdNetwork::AdMob, AdFormat::Rewarded).skipAfter, 5.0f);
    EXPECT_FALSE(hub().settings(AdNetwork::Engine, AdFormat::Interstitial).fill);
    EXPECT_EQ(hub().settings(AdNetwork::Engine, AdFormat::Interstitial).failureMessage, "Empty");
    EXPECT_EQ(hub().rewardAmount(), 25);
    EXPECT_EQ(hub().rewardCurrency(), "gems");
    std::size_t errors = 0;
    for (const LogEntry& e : Log::Captured()) errors += e.level == LogLevel::Error;
    EXPECT_EQ(errors, 2u) << "the bad skip time and the unknown network";
}

// Draws five delays twice and expects equal lists. Each draw resets and seeds the hub again, so
// the generator starts from the same point; without that the second list would continue where the
// first ended.
TEST_F(AdNetworksTest, SeededLatenciesRepeat) {
    auto draw = [&] {
        hub().Reset();
        hub().Configure({{"seed", 42}});
        std::vector<float> out;
        for (int i = 0; i < 5; ++i) out.push_back(hub().NextLatency(AdNetwork::AdMob, AdFormat::Interstitial));
        return out;
    };
    const auto first = draw();
    EXPECT_EQ(first, draw());
    for (float l : first) {
        EXPECT_GE(l, 0.5f);
        EXPECT_LE(l, 2.0f);
    }
}

} // namespace
} // namespace rs::test
