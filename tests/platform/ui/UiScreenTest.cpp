// A small screen built the way the game builds its HUD, driven through the automation server
// in-process: what QA scripts see and click is what a player sees and clicks.

#include <string>

#include "UiTestSupport.h"
#include "platform/app/AutomationServer.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs::test {
namespace {

// Counts whole seconds into a label and fills a bar over five seconds; shows the panel when
// the bar is full.
class ScreenClock final : public Behaviour {
public:
    Ref<Text> label;
    Ref<Image> bar;
    Ref<GameObject> donePanel;
    int seconds = 0;

    void Start() override { StartCoroutine(Tick()); }
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v.Field("label", label);
        v.Field("bar", bar);
        v.Field("donePanel", donePanel);
        v.Field("seconds", seconds);
    }
    Routine Tick() {
        while (seconds < 5) {
            co_await WaitForSeconds(1);
            ++seconds;
            label->SetText("Time: " + std::to_string(seconds));
            bar->SetFillAmount(float(seconds) / 5.0f);
        }
        donePanel->SetActive(true);
    }
};

class UiScreen : public UiTest {
protected:
    UiScreen() : server([this] { Step(); }, 1.0f / 60) {
        server.SetClickHandler(ClickAsPlayer);
        Canvas* canvas = MakeCanvas("Canvas");
        Transform* root = canvas->transform();

        UIRect* labelRect = MakeRect("Label", root, {640, 680}, {300, 60});
        Text* label = labelRect->gameObject()->AddComponent<Text>();
        label->SetText("Time: 0");
        UIRect* barRect = MakeRect("Bar", root, {640, 620}, {400, 20});
        Image* bar = barRect->gameObject()->AddComponent<Image>();
        bar->type = ImageType::Filled;
        bar->SetFillAmount(0);

        UIRect* panel = MakeRect("DonePanel", root, {640, 360}, {600, 400});
        panel->gameObject()->AddComponent<Image>();
        MakeButton("Next", panel->transform(), {300, 100});
        panel->gameObject()->SetActive(false);

        // Two buttons on the same spot: the later sibling draws on top and takes the click.
        MakeButton("Under", root, {200, 100});
        MakeButton("Over", root, {200, 100});

        auto* clock = GameObject::Create("Clock")->AddComponent<ScreenClock>();
        clock->label = label;
        clock->bar = bar;
        clock->donePanel = panel->gameObject();
        Step();
    }
    nlohmann::json Run(const nlohmann::json& request) { return server.Execute(request); }

    AutomationServer server;
};

TEST_F(UiScreen, AutomationReadsTheScreenAsItChanges) {
    auto label = Run({{"cmd", "find"}, {"path", "Canvas/Label"}});
    ASSERT_TRUE(label["ok"]) << label;
    EXPECT_EQ(label["state"]["text"], "Time: 0");
    EXPECT_EQ(Run({{"cmd", "find"}, {"path", "Canvas/Bar"}})["state"]["fill"], 0.0);
    EXPECT_EQ(Run({{"cmd", "find"}, {"path", "Canvas/DonePanel"}})["active"], false);

    Run({{"cmd", "advance"}, {"seconds", 2.05}});
    EXPECT_EQ(Run({{"cmd", "get"}, {"target", "Canvas/Label:Text.text"}})["value"], "Time: 2");
    EXPECT_NEAR(Run({{"cmd", "find"}, {"path", "Canvas/Bar"}})["state"]["fill"].get<double>(), 0.4, 1e-6);
    // The clock's references go on into the widgets they name.
    EXPECT_EQ(Run({{"cmd", "get"}, {"target", "ScreenClock.label.text"}})["value"], "Time: 2");

    auto refused = Run({{"cmd", "click"}, {"path", "Canvas/DonePanel/Next"}});
    EXPECT_FALSE(refused["ok"]);
    EXPECT_NE(refused["error"].get<std::string>().find("hidden"), std::string::npos) << refused;

    Run({{"cmd", "advance"}, {"seconds", 3.05}});
    EXPECT_EQ(Run({{"cmd", "find"}, {"path", "Canvas/DonePanel"}})["active"], true);
    EXPECT_EQ(Run({{"cmd", "get"}, {"target", "ScreenClock.bar.fillAmount"}})["value"], 1.0);
    ASSERT_EQ(Run({{"cmd", "click"}, {"path", "Canvas/DonePanel/Next"}})["ok"], true);
    EXPECT_EQ(clicks, std::vector<std::string>({"Next"}));
}

TEST_F(UiScreen, OnlyTheTopInteractableButtonTakesTheClick) {
    // The covered button is refused by name; the one on top is clicked.
    auto covered = Run({{"cmd", "click"}, {"path", "Canvas/Under"}});
    EXPECT_FALSE(covered["ok"]);
    EXPECT_NE(covered["error"].get<std::string>().find("Canvas/Over"), std::string::npos) << covered;
    ASSERT_EQ(Run({{"cmd", "click"}, {"path", "Canvas/Over"}})["ok"], true);

    // A non-interactable top button swallows a player's tap: nothing under it is clicked.
    ASSERT_EQ(Run({{"cmd", "set"}, {"target", "Canvas/Over:Button.interactable"}, {"value", false}})["ok"], true);
    EXPECT_FALSE(Run({{"cmd", "click"}, {"path", "Canvas/Over"}})["ok"]);
    Run({{"cmd", "pointer"}, {"x", 200}, {"y", 100}, {"state", "down"}});
    Run({{"cmd", "step"}});
    Run({{"cmd", "pointer"}, {"x", 200}, {"y", 100}, {"state", "up"}});
    Run({{"cmd", "step"}});
    EXPECT_EQ(clicks, std::vector<std::string>({"Over"}));
}

} // namespace
} // namespace rs::test
