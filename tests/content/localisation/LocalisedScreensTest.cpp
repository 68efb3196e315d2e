/*
 * Checks the localised labels of the built scenes against the shipped text table and against a
 * language switch at run time. The fixture gathers the complete rows of the table, switches
 * language by writing the manager's state and then raising its event, and reads captions back by
 * path under the canvas. One test follows a few captions from English into German, on shown and
 * hidden panels. The other takes the labels of two scenes through five languages and asks each
 * text whether it fits. A scene has to be loaded before a switch, because the switch needs a live
 * manager.
 */
#include <set>

#include "content/ContentTestSupport.h"
#include "content/data/LocalisationTable.h"
#include "game/localisation/LocalizationManager.h"
#include "game/localisation/LocalizedText.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

class LocalisedScreens : public GameSceneContentTest {
protected:
    // Every key a label of the loaded scene uses has its five texts in the shipped table.
    void ExpectEveryKeyInTheTable() {
        std::set<std::string> keys;
        for (const LocalizationItem& item : ShippedLocalisation()->localizationItems) {
            // A row with four texts, or with one blank, stays out of the set, so a label using it
            // fails just as if its key were missing.
            bool complete = item.values.size() == 5;
            for (const std::string& v : item.values) complete = complete && !v.empty();
            if (complete) keys.insert(item.key);
        }
        // The lower bound keeps the loop below from passing merely because no labels were found.
        const auto labels = FindObjectsOfType<LocalizedText>(true);
        EXPECT_GT(labels.size(), 20u);
        for (LocalizedText* label : labels) EXPECT_TRUE(keys.contains(label->key)) << label->key;
        EXPECT_EQ(ErrorsContaining("Localisation"), 0u) << AllLog();
        EXPECT_EQ(ErrorsContaining("no text for key"), 0u) << AllLog();
    }
    static void Choose(Languages language) {
        LocalizationManager* manager = LocalizationManager::instance.get();
        ASSERT_NE(manager, nullptr);
        // The manager holds the language both as a number and as an enum. Both are written before
        // the event, so a listener reading either one sees the new language.
        manager->currentLanguage = int(language);
        manager->language = language;
        LocalizationManager::onLanguageChange.Invoke();
    }
    // Under the canvas, hidden objects too.
    static std::string TextAt(const char* path) {
        GameObject* canvas = GameObject::Find("Canvas");
        Transform* found = canvas ? canvas->transform()->Find(path) : nullptr;
        GameObject* object = found ? found->gameObject() : nullptr;
        if (!object) return "<missing " + std::string(path) + ">";
        Text* text = object->GetComponent<Text>();
        // A path may name a button rather than its caption, so the first text among its children
        // is the fallback.
        if (!text) text = object->GetComponentInChildren<Text>(true);
        return text ? text->text() : "<no text>";
    }
};

TEST_F(LocalisedScreens, TheGameplayScreensFollowTheLanguage) {
    Prefs::SetInt("Mode", 1);
    ASSERT_TRUE(SceneManager::LoadScene("game"));
    Frames(2);
    ExpectEveryKeyInTheTable();
    EXPECT_EQ(TextAt("ObjectivePanel/Card/Title"), "MISSION");
    Choose(Languages::German);
    EXPECT_EQ(TextAt("ObjectivePanel/Card/Title"), "AUFTRAG") << "a shown label changes at once";
    EXPECT_EQ(TextAt("ObjectivePanel/Card/StartButton"), "START");
    EXPECT_EQ(TextAt("PausePanel/Card/ResumeButton"), "RESUME") << "a hidden one waits";
    // No second language event is raised here: switching the panel on is enough for its label to
    // catch up.
    GameObject::Find("Canvas")->transform()->Find("PausePanel")->gameObject()->SetActive(true);
    EXPECT_EQ(TextAt("PausePanel/Card/ResumeButton"), "WEITER");
    EXPECT_EQ(TextAt("PausePanel/Card/Title"), "PAUSE");
    Choose(Languages::English);
}

// Every localised caption fits its box in every language, on the gameplay screens and at home.
TEST_F(LocalisedScreens, EveryCaptionFitsInEveryLanguage) {
    for (const char* scene : {"game", "home"}) {
        Prefs::SetInt("Mode", 1);
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        Frames(2);
        for (int language = 0; language < 5; ++language) {
            Choose(Languages(language));
            for (LocalizedText* label : FindObjectsOfType<LocalizedText>(true)) {
                // Shown as a player would see it: its panel and every parent on.
                for (Transform* t = label->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
                // No frame is stepped between the switch and the check, so the layout is run by
                // hand, after the panels are on and before the fit is measured.
                Canvas::LayoutAll();
                Text* text = label->m_text.get();
                ASSERT_NE(text, nullptr) << label->key;
                EXPECT_TRUE(text->fitsRect()) << scene << " " << language << " " << label->key << ": \"" << text->text()
                                              << "\" at size " << text->shownFontSize();
            }
        }
        Choose(Languages::English);
    }
}

} // namespace
} // namespace rs::test
