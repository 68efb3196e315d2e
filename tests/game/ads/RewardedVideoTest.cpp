/*
 * Follows a rewarded video from the request to the coins. The controller offers it to AdMob, then
 * the engine's service, then AppLovin; the result comes back through the wrapper, the controller's
 * result handler or the AppLovin listener's event texts, and a watched video ends as a daily
 * doubling or a store pack. Results are read from the profile's coins, the recorded toasts and the
 * calls made into each network. The listener also mutes the game and retries failed loads up to a
 * cap, which depends on the scene. Tests make the store, listener and scene they need.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/ads/AdMob_QV.h"
#include "game/ads/Data_QV.h"
#include "game/ads/Lovin_QV.h"
#include "game/ads/RewardedAdsController.h"
#include "game/menus/Store.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/SceneManager.h"
#include "platform/media/AudioListener.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/sdk/ads/AppLovin.h"
#include "platform/sdk/ads/EngineAds.h"
#include "platform/ui/Toast.h"

namespace rs::test {
namespace {

// The profile and the controller exist in each test. The store does not, because a reward with no
// receiver is a case of its own.
class RewardedVideo : public GameTest {
protected:
    RewardedVideo() {
        Toast::Reset();
        AudioListener::Reset();
        Reachability::Force(true);
        profile = Make<DatabaseManager>("Profile");
        controller = Make<RewardedAdsController>("RewardedAds");
        AdNetworks::Instance().Configure({{"defaults", {{"latency", 0.5}}}});
        // The listener leaves AppLovin alone without a key, so this has to be set before a test
        // makes one.
        Lovin_QV::sdkKey = "test-key";
    }
    // Toasts, sound, reachability and the wrapper's state are process-wide and would otherwise
    // carry over into the next test.
    ~RewardedVideo() override {
        AdMob_QV::Reset();
        Reachability::Force(std::nullopt);
        AudioListener::Reset();
        Toast::Reset();
    }

    // A home screen's store with a pack of one video asked for.
    Store* MakeStore() {
        Store* store = Make<Store>("StorePanel");
        // Pack 1 pays 1000 coins, the amount that the tests expect throughout. Paying does not
        // clear the selector.
        store->currentReward = 1;
        return store;
    }
    // Frames at 60 a second, rounded to the nearest: 5.1 s gives 306. Without the added half, a
    // product just under a whole number would lose a frame.
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    Lovin_QV* MakeListener() { return Make<Lovin_QV>("Lovin_QV"); }
    // Puts the test in a scene with that build index.
    void InScene(int buildIndex) {
        // The scene is empty; its index is what matters. The profile, the controller and a
        // listener made earlier are used after the load, so they have to outlive it. The ASSERT
        // leaves just this helper, so a failed load is reported while the test goes on.
        engine.scenes().Register("scene" + std::to_string(buildIndex), buildIndex, [] {});
        ASSERT_TRUE(SceneManager::LoadScene(buildIndex));
        Frames(1);
    }
    // A reference to the live settings. Changing fill decides the loads that follow and leaves a
    // video already loaded in place.
    static AdUnitSettings& Unit(AdNetwork network) { return AdNetworks::Instance().settings(network, AdFormat::Rewarded); }
    // The calls the game made into a network for its rewarded videos since the last look.
    static std::vector<std::string> RewardedCalls(std::string_view network) {
        std::vector<std::string> out;
        for (const nlohmann::json& e : Recorder::Drain("ads")) {
            // Entries without a "call" and other advert formats are passed over. What is left
            // includes "finish" and "load" as well as "show".
            if (e.value("network", "") == network && e.value("format", "") == "rewarded" && e.contains("call")) {
                out.push_back(e["call"].get<std::string>());
            }
        }
        return out;
    }
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        // Peek leaves the toasts where they are, so they can be read again; a test that wants to
        // start afresh clears the recorder.
        for (const nlohmann::json& t : Recorder::Peek("toasts")) out.push_back(t["text"].get<std::string>());
        return out;
    }

    DatabaseManager* profile = nullptr;
    RewardedAdsController* controller = nullptr;
};

// The engine ad service comes before AppLovin; a skipped engine video pays nothing, a finished
// AppLovin video pays through its listener.
TEST_F(RewardedVideo, NetworksAreTriedInOrderAndOnlyAWatchedVideoPays) {
    InScene(2);
    AdMob_QV::rewardedAdID = "unit";
    Make<AdMob_QV>("AdMob");
    MakeListener();
    EngineAds::Initialize("game", false);
    Store* store = MakeStore();
    EXPECT_FALSE(controller->IsRewardedAdAvailable()) << "nothing has loaded yet";
    // Twice the load time of 0.5 s, so all three networks have a video. From here the order alone
    // decides.
    Seconds(1);
    ASSERT_TRUE(AdMob_QV::IsRewardedAdLoaded());
    ASSERT_TRUE(EngineAds::IsReady(EngineAds::rewardedPlacement));
    ASSERT_TRUE(AppLovin::IsIncentInterstitialReady());
    EXPECT_TRUE(controller->IsRewardedAdAvailable());
    Recorder::Drain("ads");

    // The video in hand can still be shown, but the one asked for after it will not come. That
    // takes AdMob out of the running for the next round.
    Unit(AdNetwork::AdMob).fill = false;
    controller->ShowRewardedAd();
    EXPECT_EQ(RewardedCalls("admob"), std::vector<std::string>{"show"}) << "AdMob first, though all three are ready";
    EXPECT_TRUE(RewardedCalls("engine").empty());
    Frames(1);
    ASSERT_EQ(AdNetworks::Instance().Finish(), "");
    Frames(2);
    EXPECT_EQ(profile->GetCoins(), 1000);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Reward has added"});
    // Time for AdMob's next load to be refused.
    Seconds(1);
    ASSERT_FALSE(AdMob_QV::IsRewardedAdLoaded());
    // Back to 0 coins, so the skipped video below can be seen to pay nothing.
    profile->SubtractCoins(1000);
    Recorder::Clear();

    Unit(AdNetwork::Engine).fill = false;   // its next video will not come
    controller->ShowRewardedAd();
    EXPECT_EQ(RewardedCalls("engine"), std::vector<std::string>{"show"});
    Seconds(5.1f);
    ASSERT_EQ(AdNetworks::Instance().Skip(), "");
    Seconds(1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"try again to get reward"});
    EXPECT_EQ(profile->GetCoins(), 0);
    // The pack is still selected after a skip, so the next video can pay for it.
    EXPECT_EQ(store->currentReward, 1);

    // The first two networks are now empty, which leaves AppLovin as the last in line.
    ASSERT_FALSE(EngineAds::IsReady(EngineAds::rewardedPlacement));
    Recorder::Drain("ads");
    controller->ShowRewardedAd();
    EXPECT_EQ(RewardedCalls("applovin"), std::vector<std::string>{"show"});
    Frames(2);
    EXPECT_EQ(AudioListener::volume(), 0.0f) << "muted while AppLovin's video plays";
    ASSERT_EQ(AdNetworks::Instance().Finish(), "");
    Frames(2);
    // This payment comes by way of the listener made at the start. The hidden advert also brings
    // the sound back and asks for the next video.
    EXPECT_EQ(profile->GetCoins(), 1000);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(RewardedCalls("applovin"), (std::vector<std::string>{"finish", "load"})) << "the next video loads";
}

TEST_F(RewardedVideo, WithNothingLoadedThePlayerIsToldAndNothingIsAsked) {
    InScene(2);
    // AppLovin and the engine are refused here, and no AdMob wrapper is made, so none of the three
    // has a video to offer.
    Unit(AdNetwork::AppLovin).fill = false;
    Unit(AdNetwork::Engine).fill = false;
    MakeListener();
    EngineAds::Initialize("game", false);
    Seconds(1);
    Recorder::Drain("ads");
    controller->ShowRewardedAd();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Video ad not available at this time"});
    for (const char* network : {"admob", "engine", "applovin"}) EXPECT_TRUE(RewardedCalls(network).empty()) << network;
}

TEST_F(RewardedVideo, WithoutAKeyAppLovinIsLeftAloneAndSaysSo) {
    // The constructor has set a key; it is cleared before the listener exists, so the listener
    // starts without one.
    Lovin_QV::sdkKey.clear();
    MakeListener();
    Frames(2);
    EXPECT_EQ(WarningsContaining("no AppLovin SDK key"), 1u);
    for (const nlohmann::json& e : Recorder::Drain("ads")) EXPECT_NE(e.value("network", ""), "applovin") << e.dump();
}

TEST_F(RewardedVideo, AHundredAndOneFailedLoadsMakeAHundredReloads) {
    InScene(2);
    Unit(AdNetwork::AppLovin).fill = false;
    Lovin_QV* listener = MakeListener();
    // The loads that are allowed take about 101 x 0.5 s, some 50 s. After 120 s it is the cap that
    // has stopped them and not the end of the wait.
    Seconds(120);
    std::vector<std::string> calls = RewardedCalls("applovin");
    // The first load and then one for each counted failure. The failure of the last reload finds
    // the cap reached and asks for nothing.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load"), 1 + Lovin_QV::maxReloads);
    EXPECT_EQ(listener->count, Lovin_QV::maxReloads);
    // Sent by hand, as no load is left that could fail.
    listener->onAppLovinEventReceived("LOADFAILED");
    EXPECT_TRUE(RewardedCalls("applovin").empty()) << "past the cap, a failure asks for nothing";
}

TEST_F(RewardedVideo, TheFirstControllerStaysRegistered) {
    Make<RewardedAdsController>("Another");
    EXPECT_EQ(RewardedAdsController::Instance.get(), controller);
}

TEST_F(RewardedVideo, TheEngineServicesResultDecidesTheReward) {
    struct Case {
        RewardedAdsController::ShowResult result;
        const char* log;
        const char* toast;
        int coins;
    };
    // The results are passed straight to the handler with no advert on screen. Of the three,
    // Finished alone pays.
    for (const Case& c : {Case{RewardedAdsController::ShowResult::Failed, "The ad failed to be shown.", "The ad failed to load", 0},
                          Case{RewardedAdsController::ShowResult::Skipped, "The ad was skipped before reaching the end.",
                               "try again to get reward", 0},
                          Case{RewardedAdsController::ShowResult::Finished, "The ad was successfully shown.",
                               "Reward has added", 1000}}) {
        SCOPED_TRACE(c.log);
        Recorder::Clear();
        Log::ClearCapture();
        // Set directly, so the expected amount is what this case alone has paid.
        profile->coins = 0;
        Store* store = MakeStore();
        controller->HandleShowResult(c.result);
        EXPECT_TRUE(Log::Contains(c.log));
        EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(profile->GetCoins(), c.coins);
        EXPECT_EQ(store->currentReward, 1) << "the selector is left as it was";
        // Takes the store away before the next case makes its own, so there is one receiver at a
        // time. The frame lets the removal take effect.
        Destroy(store->gameObject());
        Frames(1);
    }
}

// Where a watched video goes outside a level: a pending daily doubling first, else the store.
TEST_F(RewardedVideo, APendingDailyDoublingTakesTheVideoAndSpendsTheFlag) {
    // A store with a pack selected stands ready, so the missing coins show that the doubling came
    // first and not that nobody was there to be paid.
    Store* store = MakeStore();
    Prefs::SetInt("IsDailyReward", 1);
    Data_QV::RewardedAdWatched();
    EXPECT_EQ(Prefs::GetInt("IsDailyReward"), 0);
    EXPECT_EQ(profile->GetCoins(), 0) << "the store pack is not paid";
    // The value 1 alone means pending. With 2 the flag is passed by and the video goes to the
    // store.
    Prefs::SetInt("IsDailyReward", 2);   // not pending
    EXPECT_EQ(Data_QV::RewardedAdWatched(), Data_QV::Receiver::Store);
    EXPECT_EQ(profile->GetCoins(), 1000);
    EXPECT_EQ(store->currentReward, 1);
}

TEST_F(RewardedVideo, AHandBackWithNoReceiverLogsAndGrantsNothing) {
    // There is no store and the fresh settings hold no daily flag, so neither receiver is found.
    EXPECT_EQ(Data_QV::RewardedAdWatched(), Data_QV::Receiver::None);
    EXPECT_TRUE(Log::Contains("no screen here takes its reward"));
    EXPECT_EQ(profile->GetCoins(), 0);
}

TEST_F(RewardedVideo, ApprovedRewardTextsAllPayAndOddOnesWarn) {
    struct Case {
        const char* text;
        std::size_t warnings;
    };
    Lovin_QV* listener = MakeListener();
    Store* store = MakeStore();
    int paid = 0;
    // The amount in the text is not what gets paid: 25, 2.5 and "lots" each bring 1000. A text
    // with a missing, empty or non-numeric part adds a warning but still pays.
    for (const Case& c : {Case{"REWARDAPPROVEDINFO|25|Coins", 0}, Case{"REWARDAPPROVEDINFO|2.5|Coins", 0},
                          Case{"REWARDAPPROVEDINFO", 1}, Case{"REWARDAPPROVEDINFO|25", 1},
                          Case{"REWARDAPPROVEDINFO|lots|Coins", 1}, Case{"REWARDAPPROVEDINFO||Coins", 1}}) {
        SCOPED_TRACE(c.text);
        Log::ClearCapture();
        // Silenced first, so the full volume checked below is the work of the event.
        AudioListener::SetVolume(0.0f);
        listener->onAppLovinEventReceived(c.text);
        // Coins run on from case to case, up to 6000 after the sixth.
        paid += 1000;
        EXPECT_EQ(profile->GetCoins(), paid);
        EXPECT_EQ(WarningsContaining("Lovin_QV: reward event"), c.warnings);
        EXPECT_EQ(AudioListener::volume(), 1.0f);
        EXPECT_EQ(Prefs::GetString("a"), "rewarded ad is called");
    }
    EXPECT_EQ(store->currentReward, 1);
}

TEST_F(RewardedVideo, WithoutANetworkRouteEveryAppLovinEventIsDropped) {
    InScene(1);
    Lovin_QV* listener = MakeListener();
    MakeStore();
    // In scene 1 an event would normally set this count back. Its staying at 5 shows that the
    // route is checked before anything else is done.
    listener->count = 5;
    Reachability::Force(false);
    listener->onAppLovinEventReceived("REWARDAPPROVEDINFO|1|Coins");
    listener->onAppLovinEventReceived("DISPLAYEDINTER");
    EXPECT_EQ(profile->GetCoins(), 0);
    // DISPLAYEDINTER would have muted the game had it been handled.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(listener->count, 5) << "not even the menu scene's reset";
}

TEST_F(RewardedVideo, AnAppLovinAdvertMutesTheGameWhileItShows) {
    Lovin_QV* listener = MakeListener();
    AudioListener::SetVolume(0.25f);   // the player's own level
    for (auto [shown, hidden] : {std::pair{"DISPLAYEDINTER", "HIDDENINTER"}, std::pair{"VIDEOBEGAN", "VIDEOSTOPPED"}}) {
        listener->onAppLovinEventReceived(shown);
        EXPECT_EQ(AudioListener::volume(), 0.0f);
        // An advert that loads while another is showing must not bring the sound back early.
        listener->onAppLovinEventReceived("LOADEDINTER");
        EXPECT_EQ(AudioListener::volume(), 0.0f);
        listener->onAppLovinEventReceived(hidden);
        // The closing event sets full volume outright, so the second pair starts from 1 and not
        // from 0.25.
        EXPECT_EQ(AudioListener::volume(), 1.0f);
    }
}

TEST_F(RewardedVideo, TheMenuSceneStartsTheRetriesAgain) {
    Lovin_QV* listener = MakeListener();
    InScene(2);
    listener->count = Lovin_QV::maxReloads;
    // Outside the menu scene a count at the cap stays there, since a further failure starts no
    // reload.
    listener->onAppLovinEventReceived("LOADFAILED");
    EXPECT_EQ(listener->count, Lovin_QV::maxReloads);
    InScene(1);
    listener->onAppLovinEventReceived("LOADFAILED");
    // Scene 1 first sets the count to 0, and the failure then adds its own reload, which makes 1.
    EXPECT_EQ(listener->count, 1);
}

} // namespace
} // namespace rs::test
