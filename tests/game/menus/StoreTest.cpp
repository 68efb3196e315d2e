/*
 * Checks how a coin store turns watched reward videos into payments. A test builds the store,
 * requests a pack and then reports the video as watched, so the request decides which pack the
 * report counts for. Packs two and three collect five and ten videos in counters kept in Prefs,
 * while packs one and four pay at once. Results are read from the profile balance, the labels and
 * the stored counters, which must agree after each step.
 */
#include <array>

#include "game/ads/Data_QV.h"
#include "game/menus/MenusFixture.h"
#include "game/menus/Store.h"
#include "platform/ui/Toast.h"

namespace rs::test {
namespace {

class StoreTest : public MenusTest {
protected:
    // Toast state is shared between tests, so it is cleared on both sides: a toast left by an
    // earlier test would upset the count of exactly one toast below.
    StoreTest() { Toast::Reset(); }
    ~StoreTest() override { Toast::Reset(); }

    // The store on its own hidden panel, as the home scene holds it.
    Store* Build(int coins = 0) {
        MakeLongLived(coins);
        BuildScope build;
        GameObject* panel = Panel("StorePanel");
        store = panel->AddComponent<Store>();
        store->storePanel = panel;
        store->coinsText = Label("Coins");
        store->reward1Text = Label("Reward1");
        store->reward2Text = Label("Reward2");
        store->reward3Text = Label("Reward3");
        return store;
    }
    // A video for `pack` asked for and watched to the end, `times` over.
    void Watch(int pack, int times = 1) {
        // Member pointers in pack order. `pack` counts from 1, so pack 2 uses index 1; values
        // outside 1 to 4 would index past the array.
        const std::array<void (Store::*)(), 4> ask = {&Store::RewardCoinPack1, &Store::RewardCoinPack2,
                                                      &Store::RewardCoinPack3, &Store::RewardCoinPack4};
        for (int i = 0; i < times; ++i) {
            (store->*ask[std::size_t(pack - 1)])();
            // A failed ASSERT here leaves only Watch, not the calling test, which goes on with
            // fewer videos counted.
            ASSERT_EQ(Data_QV::RewardedAdWatched(), Data_QV::Receiver::Store);
        }
    }
    std::string Text(const Ref<rs::Text>& label) const { return label->text(); }

    Store* store = nullptr;
};

TEST_F(StoreTest, FiveVideosPayPackTwoOnceAndTheLabelCountsThem) {
    Build(100);
    store->OpenStore();
    EXPECT_EQ(Text(store->reward1Text), "0 / 1");
    EXPECT_EQ(Text(store->reward2Text), "0 / 5");
    EXPECT_EQ(Text(store->reward3Text), "0 / 10");
    // Four videos move the counter without touching the 100 coins.
    for (const char* label : {"1 / 5", "2 / 5", "3 / 5", "4 / 5"}) {
        Watch(2);
        EXPECT_EQ(Text(store->reward2Text), label);
        EXPECT_EQ(profile->GetCoins(), 100);
    }
    EXPECT_EQ(Prefs::GetInt("Video2Count"), 4);
    // The fifth video pays 2000, so 100 becomes 2100, and both the label and the stored count
    // return to zero.
    Watch(2);
    EXPECT_EQ(Text(store->reward2Text), "0 / 5");
    EXPECT_EQ(profile->GetCoins(), 2100);
    EXPECT_EQ(Text(store->coinsText), "2100");
    EXPECT_EQ(Prefs::GetInt("Video2Count"), 0);
}

TEST_F(StoreTest, TenVideosPayPackThreeOnce) {
    Build();
    Watch(3, 9);
    EXPECT_EQ(profile->GetCoins(), 0);
    EXPECT_EQ(Prefs::GetInt("Video3Count"), 9);
    Watch(3);
    EXPECT_EQ(profile->GetCoins(), 10000);
    EXPECT_EQ(Text(store->reward3Text), "0 / 10");
    EXPECT_EQ(Prefs::GetInt("Video3Count"), 0);
}

TEST_F(StoreTest, SingleVideoPacksPayEachTimeAndLeaveTheCountersAlone) {
    Build();
    Watch(1);
    Watch(4, 2);
    EXPECT_EQ(profile->GetCoins(), 3000);
    EXPECT_EQ(store->v2Count, 0);
    EXPECT_EQ(store->v3Count, 0);
    // The key must be absent, not just zero: single-video packs do not write the counter at all.
    EXPECT_FALSE(Prefs::HasKey("Video2Count"));
    EXPECT_EQ(store->currentReward, 4) << "kept after the payment";
}

TEST_F(StoreTest, AVideoBeforeAnyRequestPaysNothing) {
    Build(50);
    // The report is still routed to the store, but with no pack requested the balance stays at 50.
    EXPECT_EQ(Data_QV::RewardedAdWatched(), Data_QV::Receiver::Store);
    EXPECT_EQ(profile->GetCoins(), 50);
}

// Progress towards the big packs survives a new visit of the home screen; a stored count that no
// pack can hold starts that pack again.
TEST_F(StoreTest, CountersComeBackFromTheSettingsStore) {
    struct Case {
        int video2, video3;
        const char *label2, *label3;
        std::size_t warnings;
    };
    // Valid counts run from 0 to 4 and from 0 to 9. So -1 and 10 are both replaced by zero with
    // two warnings, while 5 and 9 give one warning because 9 is still one short of a payment.
    for (const Case& c : {Case{3, 7, "3 / 5", "7 / 10", 0}, Case{-1, 10, "0 / 5", "0 / 10", 2},
                          Case{5, 9, "0 / 5", "9 / 10", 1}}) {
        SCOPED_TRACE(c.label2);
        Log::ClearCapture();
        Prefs::SetInt("Video2Count", c.video2);
        Prefs::SetInt("Video3Count", c.video3);
        Build();
        store->OpenStore();
        EXPECT_EQ(Text(store->reward2Text), c.label2);
        EXPECT_EQ(Text(store->reward3Text), c.label3);
        EXPECT_EQ(WarningsContaining("Store: stored Video"), c.warnings);
        store->gameObject()->SetActive(false);
        Destroy(store->gameObject());
        Frames(1);
    }
    // Four stored videos plus one watched now make five, so this single Watch pays the full 2000.
    Prefs::SetInt("Video2Count", 4);
    Build();
    store->OpenStore();
    Watch(2);
    EXPECT_EQ(profile->GetCoins(), 2000) << "the fifth video, counted across visits, pays";
}

TEST_F(StoreTest, ARequestIsReportedAndWithoutAVideoThePlayerIsTold) {
    Build();
    // The request is remembered as pack 3 even though no video is available, but the counter must
    // wait for a watched video.
    store->RewardCoinPack3();
    const auto events = Recorder::Peek("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "rewarded_video_ads");
    EXPECT_EQ(events[0]["params"]["placement"], "store");
    EXPECT_EQ(events[0]["params"]["reward"], "coins_watch_video");
    EXPECT_EQ(events[0]["params"]["ad_type"], "rewarded_ad");
    EXPECT_EQ(events[0]["params"]["status"], false);
    const auto toasts = Recorder::Peek("toasts");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]["text"], "Video ad not available at this time");
    EXPECT_EQ(store->currentReward, 3);
    EXPECT_EQ(store->v3Count, 0);
}

} // namespace
} // namespace rs::test
