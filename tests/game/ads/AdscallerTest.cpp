/*
 * Opens panels that carry an advert caller and checks which networks are asked, and in what order.
 * Opening a panel sends one connectivity ping; the test answers it, and the caller then shows a
 * ready advert or works its way along the networks. With fill off nothing is ever ready, so each
 * attempt leaves a load line and the list of loads is the path taken. The state to watch is the
 * run-wide adsCount, the stored "AdsShow" and each caller's own count. Tests wait 40 frames after
 * StartAds so that the 0.5 s loads have been answered.
 */
#include <filesystem>
#include <fstream>

#include "game/ads/AdsTestSupport.h"
#include "game/ads/DestroyAdsLoadPannel.h"
#include "platform/sdk/ads/SimulatedAd.h"
#include "platform/store/StoreTempDir.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

class Adscaller : public AdsTest {};

TEST_F(Adscaller, FirstMainMenuShowsNothingAndTheNextShowsAnAdMobInterstitial) {
    StartAds();
    Frames(40);
    Adscaller_QV* menu = Caller(AdLocation::MainMenu);
    Open(menu);
    EXPECT_EQ(AdsIds_QV::adsCount, 1);
    EXPECT_FALSE(AdNetworks::Instance().coversScreen());
    Close(menu);
    Open(menu);
    ASSERT_TRUE(AdNetworks::Instance().coversScreen());
    EXPECT_EQ(AdNetworks::Instance().showing()->network(), AdNetwork::AdMob);
    // The first visit took the count from 0 to 1 without an advert; the visit that shows one
    // leaves it there.
    EXPECT_EQ(AdsIds_QV::adsCount, 1);
}

TEST_F(Adscaller, ASelectionScreenFirstMakesTheFirstMainMenuTryAdMob) {
    Fill(false);
    StartAds();
    Frames(40);
    Open(Caller(AdLocation::Selection));
    // A selection screen raises the same count, so the main menu opened next no longer counts as
    // the first.
    EXPECT_EQ(AdsIds_QV::adsCount, 1);
    DrainAdLines();
    Open(Caller(AdLocation::MainMenu));
    EXPECT_EQ(Loads(DrainAdLines()), Strings{"admob interstitial"}) << "the readiness check asked AdMob";
}

TEST_F(Adscaller, EndOfLevelWithNothingReadyTriesEveryNetworkInPriorityOrder) {
    Fill(false);
    StartAds();
    Frames(40);
    // A value other than 0 makes the step visible: one end of level takes it from 3 to 4.
    AdsIds_QV::adsCount = 3;
    Adscaller_QV* end = Caller(AdLocation::GameEnd);
    DrainAdLines();
    Open(end);
    // AdMob appears twice: once for the attempt made before the chain, and once as first in the
    // priority order. The engine and AppLovin follow.
    EXPECT_EQ(Loads(DrainAdLines()), (Strings{"admob interstitial", "admob interstitial", "engine interstitial", "applovin interstitial"}));
    // One for each of the four attempts above. At this value the caller is used up.
    EXPECT_EQ(end->count, 4);
    EXPECT_EQ(Prefs::GetInt("AdsShow"), 1);
    EXPECT_EQ(AdsIds_QV::adsCount, 4);
    EXPECT_FALSE(AdNetworks::Instance().coversScreen());
    // Spent: the same caller tries nothing more.
    Close(end);
    Open(end);
    EXPECT_EQ(Loads(DrainAdLines()), Strings{});
}

TEST_F(Adscaller, EndOfLevelShowsTheFirstReadyNetworkAndStartsOver) {
    Fill(false);
    // Turns the engine's interstitials back on after the general refusal, so AdMob is passed over
    // and the second network in order has something to show.
    Fill(AdNetwork::Engine, true);
    StartAds();
    Frames(40);
    Adscaller_QV* end = Caller(AdLocation::GameEnd);
    Open(end);
    ASSERT_TRUE(AdNetworks::Instance().coversScreen());
    EXPECT_EQ(AdNetworks::Instance().showing()->network(), AdNetwork::Engine);
    // After a shown advert the count is back at 0, so this caller can be used again, unlike one
    // that ran through all its attempts.
    EXPECT_EQ(end->count, 0);
}

TEST_F(Adscaller, ARemotePriorityOutsideTheNetworksEndsTheChainThere) {
    storetest::StoreTempDir dir;
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // RemoteSettings reads it. Both steps come before StartAds, where the priorities are picked
    // up.
    std::ofstream(dir.path() / "remote_settings.json") << R"({"AdPriority1": 7})";
    RemoteSettings::Start(dir.path(), "");
    Fill(false);
    StartAds();
    EXPECT_EQ(AdsIds_QV::AdPriority1, 7);
    Frames(40);
    Adscaller_QV* end = Caller(AdLocation::GameEnd);
    DrainAdLines();
    Open(end);
    // The AdMob attempt before the chain is still made. Then priority 7 matches no network and the
    // walk stops, leaving the count at 1 instead of 4.
    EXPECT_EQ(Loads(DrainAdLines()), Strings{"admob interstitial"});
    EXPECT_EQ(end->count, 1);

    // Offline at start-up the remote values are not looked at.
    Reachability::Force(false);
    Make<AdsIds_QV>("AgainOffline");
    EXPECT_EQ(AdsIds_QV::AdPriority1, 1);
}

TEST_F(Adscaller, ASlowProbeWalksTheChainFromAnAdMobAttemptWhateverThePlace) {
    Fill(false);
    StartAds();
    Frames(40);
    Adscaller_QV* menu = Caller(AdLocation::MainMenu);
    DrainAdLines();
    // 150 ms is over the probe's limit of 120, so this counts as a failed probe. A quick reply on
    // a first main menu would have shown nothing and raised adsCount; here the whole chain runs
    // and neither counter moves.
    Open(menu, 150);
    EXPECT_EQ(Loads(DrainAdLines()), (Strings{"admob interstitial", "admob interstitial", "engine interstitial", "applovin interstitial"}));
    EXPECT_EQ(AdsIds_QV::adsCount, 0);
    EXPECT_FALSE(Prefs::HasKey("AdsShow"));
}

TEST_F(Adscaller, NoNetworkRouteDoesNothingAtAll) {
    StartAds();
    Frames(40);
    // The route is cut after the networks have had time to load, so it is the missing route that
    // holds the adverts back.
    Reachability::Force(false);
    DrainAdLines();
    for (AdLocation where : {AdLocation::MainMenu, AdLocation::Selection, AdLocation::Pause, AdLocation::GameEnd}) {
        Open(Caller(where));
    }
    EXPECT_TRUE(pings.empty() || pings.size() == 0);
    EXPECT_EQ(DrainAdLines(), Strings{});
    EXPECT_EQ(AdsIds_QV::adsCount, 0);
    EXPECT_FALSE(Prefs::HasKey("AdsShow"));
}

TEST_F(Adscaller, TwoCallersInOneFrameLoseTheSecondRequest) {
    StartAds();
    Frames(40);
    Adscaller_QV* first = Caller(AdLocation::Selection);
    Adscaller_QV* second = Caller(AdLocation::Selection);
    // Activated by hand, since Open would answer the first ping before the second caller asked.
    // The probe is still busy then, so the second request is dropped and adsCount ends at 1, not
    // 2.
    first->gameObject()->SetActive(true);
    second->gameObject()->SetActive(true);
    ASSERT_EQ(pings.size(), 1u);
    pings.back()->Finish(40);
    Frames(2);
    EXPECT_EQ(AdsIds_QV::adsCount, 1);
}

TEST_F(Adscaller, PauseTakesTheEngineServiceFirstWithoutAskingAdMob) {
    StartAds();
    Frames(40);
    // AdMob must be ready here, or the engine's turn would prove nothing about the order.
    ASSERT_TRUE(AdMob_QV::interstitial->IsLoaded());
    DrainAdLines();
    Open(Caller(AdLocation::Pause));
    ASSERT_TRUE(AdNetworks::Instance().coversScreen());
    EXPECT_EQ(AdNetworks::Instance().showing()->network(), AdNetwork::Engine);
    for (const std::string& line : DrainAdLines()) EXPECT_EQ(line.find("admob"), std::string::npos) << line;
    EXPECT_EQ(AdsIds_QV::adsCount, 0);
}

TEST_F(Adscaller, PauseFallsToAppLovinThenToAdMobAfterAPreload) {
    // Just the engine is refused. AppLovin is passed over because it has nothing preloaded yet,
    // which is why a load for it appears below.
    Fill(AdNetwork::Engine, false);
    StartAds();
    Frames(40);
    DrainAdLines();
    Open(Caller(AdLocation::Pause));
    // The engine's failed placement reloads when asked, AppLovin preloads, AdMob shows and loads the next.
    EXPECT_EQ(Loads(DrainAdLines()), (Strings{"engine interstitial", "applovin interstitial", "admob interstitial"}));
    ASSERT_TRUE(AdNetworks::Instance().coversScreen());
    EXPECT_EQ(AdNetworks::Instance().showing()->network(), AdNetwork::AdMob);
}

TEST_F(Adscaller, TheLoadingOverlayGoesAwayShortlyAfterItIsShown) {
    GameObject* overlay = GameObject::Create("AdLoading");
    overlay->SetActive(false);
    overlay->AddComponent<DestroyAdsLoadPannel>();
    overlay->SetActive(true);
    // The overlay lasts about 0.3 s, 18 frames at 60 a second: it is still there after 17 and gone
    // after 19. Its component was added while inactive, so the time runs from the activation.
    Frames(17);
    EXPECT_TRUE(GameObject::Find("AdLoading"));
    Frames(2);
    EXPECT_FALSE(GameObject::Find("AdLoading"));
}

} // namespace
} // namespace rs::test
