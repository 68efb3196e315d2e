/*
 * Builds small level templates, instantiates them and reads back the text on their ticket
 * machines, to pin which label a level type puts on which machine. AddMachine seeds a label with
 * "unset", so a later read through LabelOf tells a machine that was labelled from one left alone.
 * The label checks follow Instantiate directly with no frame run in between, so labelling has to
 * be finished by the time it returns.
 */
#include "game/GameTestSupport.h"
#include "game/gameplay/ATMPay.h"
#include "game/gameplay/LevelInfo.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"

namespace rs::test {
namespace {

using Level = GameTest;

// A ticket machine under `parent`, its price label on a child, as level templates hold them.
ATMPay* AddMachine(GameObject& parent, const std::string& name, bool active = true) {
    GameObject* machine = GameObject::Create(name, parent.transform());
    auto* atm = machine->AddComponent<ATMPay>();
    atm->textMesh = GameObject::Create("PriceLabel", machine->transform())->AddComponent<TextMeshLabel>();
    atm->textMesh->text = "unset";
    machine->SetActive(active);
    return atm;
}

// The result of Find is dereferenced at once, so the path must name an existing child, counted
// from the root and split by slashes.
std::string LabelOf(GameObject& root, const std::string& machinePath) {
    GameObject* machine = root.transform()->Find(machinePath)->gameObject();
    return machine->GetComponent<ATMPay>()->textMesh->text;
}

TEST_F(Level, TheTicketMachineShowsThePriceLabelOfTheLevelType) {
    struct Case {
        LevelType type;
        const char* label;
    };
    const Case cases[] = {
        {LevelType::Park, "Parking Price"},   {LevelType::Wash, "Washing Price"},
        {LevelType::Repair, "Repairing Price"}, {LevelType::Service, "Service Price"},
        {LevelType::Fuel, "Price"},           {LevelType::Tyre, "Tyres Price"},
        {LevelType::Makeover, "Paint Price"}, {LevelType(99), "Price"},   // a bad stored value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Capturing the loop variable by reference holds because the template is used and
        // destroyed within the same iteration.
        ObjectTemplate level("Level", [&c](GameObject& root) {
            root.AddComponent<LevelInfo>()->levelType = c.type;
            AddMachine(*GameObject::Create("Props", root.transform()), "TicketMachine");
        });
        GameObject* root = level.Instantiate();
        EXPECT_EQ(LabelOf(*root, "Props/TicketMachine"), c.label);
    }
}

TEST_F(Level, ALevelWithoutATicketMachineStartsQuietly) {
    ObjectTemplate level("Level", [](GameObject& root) {
        root.AddComponent<LevelInfo>()->levelType = LevelType::Wash;
        GameObject::Create("ParkingPoint", root.transform());
    });
    ASSERT_NE(level.Instantiate(), nullptr);
    // Two frames give per-frame work a chance to log before the captured log is checked to be
    // empty.
    Frames(2);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(Level, OnlyTheFirstActiveMachineIsLabelled) {
    ObjectTemplate level("Level", [](GameObject& root) {
        root.AddComponent<LevelInfo>()->levelType = LevelType::Tyre;
        // The inactive machine is added first, so a search that ignored the active state would
        // label it and leave "First" unset.
        AddMachine(root, "Hidden", false);
        AddMachine(root, "First");
        AddMachine(root, "Second");
    });
    GameObject* root = level.Instantiate();
    EXPECT_EQ(LabelOf(*root, "Hidden"), "unset");
    EXPECT_EQ(LabelOf(*root, "First"), "Tyres Price");
    EXPECT_EQ(LabelOf(*root, "Second"), "unset");
}

TEST_F(Level, AMachineWithoutALabelCostsAWarning) {
    ObjectTemplate level("Level", [](GameObject& root) {
        root.AddComponent<LevelInfo>()->levelType = LevelType::Park;
        // The machine sits on the root beside LevelInfo and its textMesh is left unassigned.
        // Instantiation must still succeed, with one warning.
        root.AddComponent<ATMPay>();
    });
    ASSERT_NE(level.Instantiate(), nullptr);
    EXPECT_EQ(WarningsContaining("has no textMesh"), 1u);
}

} // namespace
} // namespace rs::test
