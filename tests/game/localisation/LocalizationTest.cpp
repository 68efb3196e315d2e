/*
 * Runs the localisation manager, a language dropdown and text labels against a small table held in
 * memory. A choice travels from the dropdown's listener to ChangeLanguage on the live instance,
 * which raises onLanguageChange, and visible labels then reread their key. Labels that are hidden
 * at that moment catch up when they are shown. The table has to be registered before a manager or
 * label is made, which the fixture's constructor takes care of.
 */
#include "game/GameTestSupport.h"
#include "game/localisation/LocalizationManager.h"
#include "game/localisation/LocalizedText.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

// The table's columns and the dropdown's options share one order: English, French, Spanish,
// Italian, German. Index 4 therefore selects "Deutsch" in the dropdown and "SPIELEN" in the table.
class Localisation : public GameTest {
protected:
    Localisation() {
        auto table = std::make_shared<LocalizationData>();
        table->localizationItems = {
            {"play", {"PLAY", "JOUER", "JUGAR", "GIOCA", "SPIELEN"}},
            {"back", {"BACK", "", "ATRÁS", "INDIETRO", "ZURÜCK"}},   // no French text
        };
        LocalizationData::Register(LocalizationData::assetName, table);
    }
    // The registry is static, so the table is taken out again to keep it from reaching other
    // tests.
    ~Localisation() override { LocalizationData::Register(LocalizationData::assetName, nullptr); }

    void MakeManager() {
        BuildScope build;
        GameObject* root = GameObject::Create("LocalizationManager");
        manager = root->AddComponent<LocalizationManager>();
        dropdown = GameObject::Create("Language")->AddComponent<Dropdown>();
        dropdown->SetOptions({"English", "Français", "Español", "Italiano", "Deutsch"});
        manager->dropdown = dropdown;
        // Going through the static instance instead of `manager` matters when MakeManager runs
        // twice: the second dropdown then drives the surviving manager, not the newcomer.
        dropdown->onValueChanged.AddListener([](int) { LocalizationManager::instance->ChangeLanguage(); });
    }
    static Text* Label(const std::string& name, const std::string& key, const std::string& designed, bool shown = true,
                       Transform* parent = nullptr) {
        BuildScope build;
        GameObject* object = GameObject::Create(name, parent);
        object->SetActive(shown);
        Text* text = object->AddComponent<Text>();
        text->SetText(designed);
        object->AddComponent<LocalizedText>()->key = key;
        return text;
    }
    // The cast relies on the enumerators being numbered in dropdown order, with English at 0 and
    // German at 4.
    void Choose(Languages language) { dropdown->SetValue(int(language)); }

    LocalizationManager* manager = nullptr;
    Dropdown* dropdown = nullptr;
};

TEST_F(Localisation, LabelsStartInEnglishAndVisibleOnesFollowAChoiceAtOnce) {
    MakeManager();
    Text* play = Label("Play", "play", "designed");
    Text* back = Label("Back", "back", "designed");
    EXPECT_EQ(play->text(), "PLAY");
    EXPECT_EQ(manager->currentLanguage, 0);

    Choose(Languages::German);
    EXPECT_EQ(manager->language, Languages::German);
    EXPECT_EQ(play->text(), "SPIELEN") << "no frame needed";
    EXPECT_EQ(back->text(), "ZURÜCK");

    Choose(Languages::French);
    EXPECT_EQ(play->text(), "JOUER");
    EXPECT_EQ(back->text(), "ZURÜCK") << "an empty entry leaves the label as it stood";
}

TEST_F(Localisation, HiddenLabelsCatchUpWhenShownAndNeverKeepAnOldLanguage) {
    MakeManager();
    GameObject* panel = GameObject::Create("Panel");
    Text* play = Label("Play", "play", "designed", true, panel->transform());
    Choose(Languages::German);
    panel->SetActive(false);
    Choose(Languages::Spanish);
    EXPECT_EQ(play->text(), "SPIELEN") << "hidden labels do not listen";
    panel->SetActive(true);
    EXPECT_EQ(play->text(), "JUGAR");

    // Seen in German, hidden, back to English: showing it again must not leave it in German.
    Choose(Languages::German);
    panel->SetActive(false);
    Choose(Languages::English);
    panel->SetActive(true);
    EXPECT_EQ(play->text(), "PLAY");
}

TEST_F(Localisation, AChoiceWithoutAColumnReadsEnglishAndKeepsTheTexts) {
    MakeManager();
    Text* play = Label("Play", "play", "designed");
    Choose(Languages::Italian);
    // A sixth option is added while Italian, index 3, is selected. Index 5 has no table column, so
    // the event is still raised and `language` falls back to English, while `currentLanguage`
    // stays 3 and the label stays "GIOCA".
    dropdown->SetOptions({"English", "Français", "Español", "Italiano", "Deutsch", "Klingon"});
    int raised = 0;
    // The event is static and the listener refers to a local, so it has to be removed before the
    // test returns.
    const uint64_t token = LocalizationManager::onLanguageChange.Add([&raised] { ++raised; });
    dropdown->SetValue(5);
    LocalizationManager::onLanguageChange.Remove(token);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(manager->language, Languages::English);
    EXPECT_EQ(manager->currentLanguage, 3);
    EXPECT_EQ(play->text(), "GIOCA");
}

TEST_F(Localisation, AKeyMissingFromTheTableKeepsTheDesignAndIsReportedOnce) {
    MakeManager();
    Text* a = Label("A", "nowhere", "designed");
    Label("B", "nowhere", "designed");
    EXPECT_EQ(a->text(), "designed");
    std::size_t errors = 0;
    // Two labels share the missing key, so a count of one shows that the report is made per key
    // and not per label. A matching entry adds 1 to the sum, another adds 0.
    for (const LogEntry& e : Log::Captured()) errors += e.level == LogLevel::Error && e.text.find("'nowhere'") != std::string::npos;
    EXPECT_EQ(errors, 1u);
}

TEST_F(Localisation, ALaterSceneHandsItsChooserToTheLiveManager) {
    MakeManager();
    Choose(Languages::German);
    // MakeManager overwrites both fixture pointers, so the first pair is kept here. After the
    // second call `manager` names the newcomer, while the live instance is still the first one.
    Dropdown* first = dropdown;
    LocalizationManager* live = manager;
    MakeManager();   // the home scene loaded again
    Frames(1);
    EXPECT_EQ(LocalizationManager::instance.get(), live);
    EXPECT_EQ(live->dropdown.get(), dropdown);
    EXPECT_NE(dropdown, first);
    EXPECT_EQ(dropdown->value(), 4) << "the new chooser shows the language in use";
    EXPECT_EQ(live->currentLanguage, 4);
    Text* play = Label("Play", "play", "designed");
    EXPECT_EQ(play->text(), "SPIELEN");
}

} // namespace
} // namespace rs::test
