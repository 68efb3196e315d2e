/*
 * Drives a vehicle showroom through browsing, buying and leaving for a race, with Prefs holding
 * ownership, coins, mode and the chosen vehicle. Each test calls Build, which leaves the showroom
 * inactive, then sets any further keys it needs, and calls Open to activate it and run one frame.
 * Effects are read from panels, labels, Prefs, recorded analytics and the played sounds. Reading
 * the sounds also empties their list, so the place of each Clips call decides which actions the
 * next check covers.
 */
#include <algorithm>
#include <cmath>

#include "game/menus/MenusFixture.h"
#include "game/menus/VehicleSelection.h"
#include "game/stations/CameraRotate.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

// Five vehicles, vehicle 4 the one that raises an achievement when bought.
class Showroom : public MenusTest {
protected:
    void Build(int coins = 0) {
        MakeLongLived(coins);
        BuildScope build;
        camera = GameObject::Create("ShowroomCamera")->AddComponent<CameraRotate>();
        camera->isMainMenu = true;
        modePanel = Panel("ModePanel");
        levelPanel = Panel("LevelSelection");
        cashPanel = Panel("NotEnoughCash");
        storePanel = Panel("Store");
        loadingPanel = Panel("Loading");
        GameObject* root = GameObject::Create("VehicleSelection");
        // Kept inactive until Open, so the showroom first becomes active with all its fields
        // assigned and with the keys a test sets after Build.
        root->SetActive(false);
        showroom = root->AddComponent<VehicleSelection>();
        VehicleSelection& s = *showroom;
        s.selectButton = Panel("Select", true);
        s.buyButton = Panel("Buy");
        s.nextButton = Panel("Next", true);
        s.prevButton = Panel("Prev", true);
        s.modeSelectionPanel = modePanel;
        s.levelSelectionPanel = levelPanel;
        s.notEnoughCashPanel = cashPanel;
        s.storePanel = storePanel;
        s.loadingPanel = loadingPanel;
        s.raceFillBar = GameObject::Create("Race")->AddComponent<Image>();
        s.brakeFillBar = GameObject::Create("Brake")->AddComponent<Image>();
        s.handlingFillBar = GameObject::Create("Handling")->AddComponent<Image>();
        // The bars start empty, which the easing test relies on when it computes the fill from the
        // number of frames.
        s.raceFillBar->SetFillAmount(0.0f);
        s.brakeFillBar->SetFillAmount(0.0f);
        s.handlingFillBar->SetFillAmount(0.0f);
        s.priceText = GameObject::Create("Price")->AddComponent<Text>();
        s.coinsText = GameObject::Create("Coins")->AddComponent<Text>();
        s.loadingSlider = GameObject::Create("LoadingSlider")->AddComponent<Slider>();
        s.cameraRotate = camera;
        // The five lists below and `vehicles` run in parallel: index 1 is the vehicle that costs
        // 500, has race value 0.5 and is viewed from distance 6. A new vehicle needs an entry in
        // each.
        s.prices = {0, 500, 900, 1200, 1500};
        s.race = {1.0f, 0.5f, 0.2f, 0.3f, 0.9f};
        s.brake = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        s.handling = {0.25f, 0.5f, 0.5f, 0.5f, 0.5f};
        s.desiredDistance = {5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
        for (int i = 0; i < 5; ++i) s.vehicles.push_back(Panel("Vehicle" + std::to_string(i)));
    }
    // The frame lets the bars ease once, and the discarded Clips result keeps opening sounds out
    // of later checks.
    void Open() {
        showroom->gameObject()->SetActive(true);
        Frames(1);
        Clips();
    }
    // Steps forward only, and does nothing if the showroom is already at or past `i`. An index
    // above 4 would never end, because Next stops at the last vehicle. The clicks made on the way
    // are dropped.
    void GoTo(int i) {
        while (showroom->currentVehicle < i) showroom->Next();
        Clips();
    }
    // An empty reference counts as not shown. The test looks at the object's own active flag, not
    // at its parents.
    bool Shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }

    // Plain pointers to the objects of the latest Build. They do not notice when a scene change
    // destroys those objects, so a test that loads a scene must hold a Ref instead.
    VehicleSelection* showroom = nullptr;
    CameraRotate* camera = nullptr;
    GameObject* modePanel = nullptr;
    GameObject* levelPanel = nullptr;
    GameObject* cashPanel = nullptr;
    GameObject* storePanel = nullptr;
    GameObject* loadingPanel = nullptr;
};

TEST_F(Showroom, FreshProfileOwnsVehicleZeroAndOffersTheNextForItsPrice) {
    Build(250);
    Open();
    EXPECT_EQ(showroom->currentVehicle, 0);
    EXPECT_TRUE(showroom->vehiclesUnlocked[0]) << "owned although Vehicle0 is absent";
    EXPECT_FALSE(Prefs::HasKey("Vehicle0")) << "the free vehicle's key is never written";
    EXPECT_TRUE(Shown(showroom->selectButton));
    EXPECT_FALSE(Shown(showroom->buyButton));
    EXPECT_FALSE(Shown(showroom->prevButton)) << "hidden when the showroom is made";
    EXPECT_EQ(showroom->coinsText->text(), "250");
    EXPECT_TRUE(Shown(showroom->vehicles[0]));
    EXPECT_EQ(showroom->vehicles[0]->transform()->position(), Vector3(0.0f, 0.3f, -3.5f));
    // Taken from the first entry of desiredDistance; the step to vehicle 1 below moves it to 6.
    EXPECT_EQ(camera->desiredDistance, 5.0f);

    showroom->Next();
    EXPECT_EQ(showroom->currentVehicle, 1);
    EXPECT_FALSE(Shown(showroom->vehicles[0]));
    EXPECT_TRUE(Shown(showroom->vehicles[1]));
    EXPECT_FALSE(Shown(showroom->selectButton));
    EXPECT_TRUE(Shown(showroom->buyButton));
    EXPECT_EQ(showroom->priceText->text(), "500");
    EXPECT_TRUE(Shown(showroom->prevButton));
    EXPECT_EQ(camera->desiredDistance, 6.0f);
    EXPECT_EQ(Clips(), std::vector<std::string>{"click"});
}

TEST_F(Showroom, StepsStopAtBothEndsWithOnlyAClick) {
    Build();
    Open();
    // Already at vehicle 0, so the index must stay there and not go to -1; the click is played all
    // the same.
    showroom->Previous();
    EXPECT_EQ(showroom->currentVehicle, 0);
    EXPECT_FALSE(Shown(showroom->prevButton));
    EXPECT_EQ(Clips(), std::vector<std::string>{"click"});

    GoTo(4);
    EXPECT_FALSE(Shown(showroom->nextButton)) << "the last vehicle has no next";
    showroom->Next();
    EXPECT_EQ(showroom->currentVehicle, 4);
    EXPECT_TRUE(Shown(showroom->vehicles[4]));
    EXPECT_EQ(Clips(), std::vector<std::string>{"click"});

    showroom->Previous();
    EXPECT_EQ(showroom->currentVehicle, 3);
    EXPECT_TRUE(Shown(showroom->nextButton));
    EXPECT_EQ(camera->desiredDistance, 8.0f);
}

TEST_F(Showroom, ABalanceEqualToThePriceBuysAndOneCoinLessDoesNot) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // 500 - 500 leaves exactly 0, which is enough. With 499 or a balance already below zero the
    // purchase is refused and the coins stay as they were.
    for (const Case c : {Case{500, true, 0}, Case{499, false, 499}, Case{-20, false, -20}}) {
        SCOPED_TRACE(c.coins);
        // The first pass buys vehicle 1. Without this wipe it would still be owned in the next
        // pass and would not be for sale.
        Prefs::DeleteAll();
        Build(c.coins);
        Open();
        GoTo(1);
        // Drops the events recorded while opening and stepping, so the count below covers the
        // purchase alone.
        Recorder::Drain("analytics");
        showroom->BuyVehicle();
        EXPECT_EQ(profile->GetCoins(), c.coinsAfter);
        // The profile caches its balance, so the stored value is checked as well.
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(Prefs::GetInt("Vehicle1"), c.bought ? 1 : 0);
        EXPECT_EQ(Shown(showroom->buyButton), !c.bought);
        EXPECT_EQ(Shown(showroom->selectButton), c.bought);
        EXPECT_EQ(cashPanel->activeSelf(), !c.bought);
        const auto events = Recorder::Drain("analytics");
        if (c.bought) {
            EXPECT_EQ(Clips(), (std::vector<std::string>{"click", "purchase"}));
            EXPECT_EQ(showroom->coinsText->text(), "0");
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["name"], "purchase_Item");
            // current_amount is the balance after payment, 500 - 500 = 0, not the one before.
            EXPECT_EQ(events[0]["params"], (nlohmann::json{{"item_name", "Vehicle1"}, {"item_price", 500}, {"current_amount", 0}}));
        } else {
            EXPECT_EQ(Clips(), std::vector<std::string>{"click"});
            EXPECT_TRUE(events.empty());
            showroom->CloseNotEnoughCashPanel();
            EXPECT_FALSE(cashPanel->activeSelf());
            EXPECT_TRUE(Clips().empty()) << "closing the panel is silent";
        }
    }
}

TEST_F(Showroom, NegativeStoredBalanceShowsZeroWithAnError) {
    Build(-75);
    Open();
    EXPECT_EQ(showroom->coinsText->text(), "0");
    EXPECT_EQ(Prefs::GetInt("Coins"), -75) << "the save is not rewritten";
    bool logged = false;
    // The |= keeps a match from an earlier entry when later entries do not match.
    for (const LogEntry& e : Log::Captured()) logged |= e.level == LogLevel::Error && e.text.find("negative") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Showroom, BuyingVehicleFourRaisesAchievementTwoOnlyWhileUnclaimed) {
    for (const bool claimed : {false, true}) {
        SCOPED_TRACE(claimed);
        Build(10000);
        // Set before the purchase, because the claimed flag must stop the achievement from being
        // made available again.
        if (claimed) Prefs::SetInt("Achievement2Claimed", 1);
        Open();
        GoTo(3);
        // Buys vehicle 3 for 1200 first, to show that a purchase as such does not raise the
        // achievement. Vehicle 4 then costs 1500, leaving 10000 - 2700 = 7300.
        showroom->BuyVehicle();
        EXPECT_EQ(Prefs::GetInt("Achievement2Available"), 0) << "vehicle 3 is not the one";
        showroom->Next();
        showroom->BuyVehicle();
        EXPECT_EQ(Prefs::GetInt("Achievement2Available"), claimed ? 0 : 1);
        EXPECT_EQ(profile->GetCoins(), 10000 - 1200 - 1500);
        EXPECT_FALSE(Shown(showroom->buyButton)) << "a second purchase is not offered";
        // Clears the owned vehicles and achievement flags so that the second pass can buy the same
        // two again.
        Prefs::DeleteAll();
    }
}

TEST_F(Showroom, AVehicleWonWhileAwayIsNoLongerOnSale) {
    Build(5000);
    Open();
    GoTo(2);
    showroom->gameObject()->SetActive(false);
    Prefs::SetInt("Vehicle2", 1);   // a daily prize
    // No frame runs before the checks, so ownership has to be read again during activation itself.
    showroom->gameObject()->SetActive(true);
    EXPECT_EQ(showroom->currentVehicle, 2) << "the same vehicle when coming back";
    EXPECT_TRUE(Shown(showroom->selectButton));
    EXPECT_FALSE(Shown(showroom->buyButton));
    // Called directly although the button is hidden: the method must check ownership itself and
    // not rely on the button.
    showroom->BuyVehicle();
    EXPECT_EQ(profile->GetCoins(), 5000) << "an owned vehicle is never paid for";
}

TEST_F(Showroom, ContinueInChallengeModeOpensTheLevelSelection) {
    Build();
    Prefs::SetInt("Mode", 1);
    Open();
    showroom->Continue();
    EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), 0);
    // GetInt also gives 0 for a missing key, so only HasKey proves that vehicle 0 was really
    // stored.
    EXPECT_TRUE(Prefs::HasKey("CurrentVehicle"));
    EXPECT_FALSE(showroom->gameObject()->activeSelf());
    EXPECT_TRUE(levelPanel->activeSelf());
    EXPECT_EQ(Clips(), std::vector<std::string>{"click"});
}

TEST_F(Showroom, ContinueInFreeModeLoadsTheGameWithTheBar) {
    bool built = false;
    // The scene must be registered before Continue asks for it. Its builder sets the flag that
    // ends the frame loop below.
    engine.scenes().Register("game", 2, [&built] { built = true; });
    Build(2000);
    Open();
    GoTo(1);
    showroom->BuyVehicle();
    // Removes the click and purchase sounds, so the silence checked at the end belongs to
    // Continue.
    Clips();
    showroom->Continue();
    EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), 1);
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_FALSE(levelPanel->activeSelf());
    // The scene change takes the showroom with it; hold on through checked references.
    Ref<Slider> bar = showroom->loadingSlider;
    float progress = 0.0f;
    // Limited to 60 frames so that a load that never finishes fails the test and does not hang it.
    // The highest value is kept because the slider may be gone by the time the scene is built.
    for (int i = 0; i < 60 && !built; ++i) {
        Frames(1);
        if (bar) progress = std::max(progress, bar->value());
    }
    EXPECT_TRUE(built);
    EXPECT_GT(progress, 0.0f) << "the bar followed the load";
    EXPECT_TRUE(Clips().empty()) << "no click on the free-mode path";
}

TEST_F(Showroom, AnUnknownModeCountsAsFreeMode) {
    engine.scenes().Register("game", 2, [] {});
    Build();
    // Mode 1 leads to the level selection; 2 must take the same loading path as the default 0.
    Prefs::SetInt("Mode", 2);
    Open();
    showroom->Continue();
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_FALSE(levelPanel->activeSelf());
}

TEST_F(Showroom, BarsEaseAFifthOfTheWayEveryFrame) {
    Build();
    Open();   // one frame already eased
    const float afterOne = showroom->raceFillBar->fillAmount();
    // Each frame closes 0.05 of the remaining gap. From 0 towards 1 that gives 0.05, then 0.05 +
    // 0.95 * 0.05 = 0.0975, and so on.
    EXPECT_NEAR(afterOne, 0.05f, 1e-6f);
    // With the frame in Open this makes 20, so 1 - 0.95^20, about 0.64, of the way is done.
    Frames(19);
    EXPECT_NEAR(showroom->raceFillBar->fillAmount(), 1.0f - std::pow(0.95f, 20.0f), 1e-4f);
    EXPECT_NEAR(showroom->raceFillBar->fillAmount(), 0.64f, 0.005f);
    // The same share of a smaller target: 0.25 * 0.64 is about 0.16.
    EXPECT_NEAR(showroom->handlingFillBar->fillAmount(), 0.25f * (1.0f - std::pow(0.95f, 20.0f)), 1e-4f);
}

TEST_F(Showroom, AStoredVehicleThatIsNotOwnedIsReportedAndTheShowroomStartsAtZero) {
    // Vehicle 3 exists but has not been bought, 40 lies past the five vehicles and -1 before the
    // first. All three must fall back to 0.
    for (const int stored : {3, 40, -1}) {
        SCOPED_TRACE(stored);
        // An error left from the previous pass would otherwise satisfy the search below.
        Log::ClearCapture();
        Prefs::SetInt("CurrentVehicle", stored);
        Build();
        Open();
        EXPECT_EQ(showroom->currentVehicle, 0);
        EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), stored) << "only a Continue stores a new choice";
        bool logged = false;
        for (const LogEntry& e : Log::Captured()) logged |= e.level == LogLevel::Error && e.text.find("CurrentVehicle") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

TEST_F(Showroom, BackAndStorePlayTheClick) {
    Build();
    Open();
    showroom->OpenStore();
    EXPECT_TRUE(storePanel->activeSelf());
    showroom->Back();
    EXPECT_FALSE(showroom->gameObject()->activeSelf());
    EXPECT_TRUE(modePanel->activeSelf());
    // Nothing reads the sounds between the two calls, so one click from each is expected.
    EXPECT_EQ(Clips(), (std::vector<std::string>{"click", "click"}));
}

} // namespace
} // namespace rs::test
