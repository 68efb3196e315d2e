/*
 * Checks the loaders for the text table and the achievements, first on the shipped files and then
 * on small damaged JSON texts. Each damaged case is parsed on its own after the log capture is
 * cleared, and the test compares the problem count, the number of entries kept and the logged
 * line. Rows of the text table are dropped when they have no key or repeat one, but otherwise
 * brought to five texts; achievements are placed by their index.
 */
#include <set>

#include "content/ContentTestSupport.h"
#include "content/data/AchievementData.h"
#include "content/data/DataFiles.h"
#include "content/data/LocalisationTable.h"

namespace rs::test {
namespace {

TEST_F(ContentTest, ShippedTextTableHasFiveRealTextsPerKey) {
    const LocalisationTable table = LoadLocalisation(DataFiles::Find("localisation.json"));
    EXPECT_EQ(table.problems, 0) << AllLog();
    ASSERT_GT(table.data.localizationItems.size(), 50u);
    for (const LocalizationItem& item : table.data.localizationItems) {
        SCOPED_TRACE(item.key);
        ASSERT_EQ(item.values.size(), 5u);
        for (const std::string& text : item.values) EXPECT_FALSE(text.empty());
        // A translation identical in every language is a row someone forgot to translate.
        const std::set<std::string> distinct(item.values.begin(), item.values.end());
        // One differing language is enough to pass, as when four texts agree and the fifth does
        // not.
        EXPECT_GT(distinct.size(), 1u);
    }
}

TEST_F(ContentTest, TextTableProblemsAreReportedWithTheirKey) {
    struct Case {
        const char* what;
        const char* json;
        std::size_t rows;          // rows kept
        const char* logged;        // fragment of the error line
    };
    const Case cases[] = {
        {"repeated key",
         R"({"localizationItems":[{"key":"play","values":["a","b","c","d","e"]},{"key":"back","values":["a","b","c","d","e"]},
             {"key":"play","values":["x","x","x","x","x"]},{"key":"quit","values":["a","b","c","d","e"]}]})",
         3, "key \"play\": repeated (row 2); the first row is kept"},
        {"four texts",
         R"({"localizationItems":[{"key":"play","values":["a","b","c","d"]}]})", 1,
         "key \"play\": has 4 texts, expected 5; the missing ones are empty"},
        {"six texts",
         R"({"localizationItems":[{"key":"play","values":["a","b","c","d","e","f"]}]})", 1,
         "key \"play\": has 6 texts, expected 5; the extra ones are ignored"},
        {"a number for a text",
         R"({"localizationItems":[{"key":"play","values":["a",7,"c","d","e"]}]})", 1,
         "key \"play\": text 1 is"},
        {"no values", R"({"localizationItems":[{"key":"play"}]})", 1,
         "key \"play\": field \"values\" is missing"},
        {"no key", R"({"localizationItems":[{"values":["a","b","c","d","e"]}]})", 0, "row 0: has no text \"key\""},
        {"not JSON", R"({"localizationItems":[)", 0, "malformed JSON"},
        {"no rows", R"({"items":[]})", 0, "field \"localizationItems\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        const LocalisationTable table = ParseLocalisation(c.json, "test.json");
        EXPECT_GT(table.problems, 0);
        EXPECT_EQ(table.data.localizationItems.size(), c.rows);
        EXPECT_EQ(ErrorsContaining(c.logged), 1u) << AllLog();
        // Rows that are kept end up with five texts whatever they came with: four are padded with
        // an empty one, six are cut, and a missing list still gives five.
        for (const LocalizationItem& item : table.data.localizationItems) EXPECT_EQ(item.values.size(), 5u) << item.key;
    }
    // The repeated key drops only its own row: rows after it still load.
    const LocalisationTable table = ParseLocalisation(cases[0].json);
    // With play, back, play and quit as input, the three rows kept end in quit, and the first play
    // row keeps its a instead of the x.
    EXPECT_EQ(table.data.localizationItems.back().key, "quit");
    EXPECT_EQ(table.data.localizationItems[0].values[0], "a");
}

TEST_F(ContentTest, ShippedAchievementsHaveTextsAndRewards) {
    const AchievementList list = LoadAchievements(DataFiles::Find("achievements.json"));
    EXPECT_EQ(list.problems, 0) << AllLog();
    ASSERT_EQ(list.achievements.size(), 7u) << "entry 0 without a condition, then 1 to 6";
    // Entry 0 only fills the place below index 1, so that position and index agree from 1 on.
    EXPECT_TRUE(list.achievements[0].text.empty());
    for (std::size_t i = 1; i < list.achievements.size(); ++i) {
        EXPECT_EQ(list.achievements[i].index, int(i));
        EXPECT_GT(list.achievements[i].reward, 0);
        EXPECT_FALSE(list.achievements[i].text.empty());
    }
}

TEST_F(ContentTest, AchievementProblemsAreReported) {
    struct Case {
        const char* what;
        const char* json;
        // Entries including the unused 0, thus highest index plus 1: indexes 1 and 3 give 4, with
        // a filler at 2, while unreadable text gives 0.
        std::size_t entries;
        const char* logged;
    };
    const Case cases[] = {
        {"gap", R"({"achievements":[{"index":1,"reward":5,"text":"a"},{"index":3,"reward":5,"text":"c"}]})", 4,
         "no achievement 2"},
        {"repeat", R"({"achievements":[{"index":1,"reward":5,"text":"a"},{"index":1,"reward":9,"text":"b"}]})", 2,
         "index 1 is repeated"},
        {"negative reward", R"({"achievements":[{"index":1,"reward":-5,"text":"a"}]})", 2, "reward"},
        {"not JSON", R"({"achievements":)", 0, "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        const AchievementList list = ParseAchievements(c.json, "test.json");
        EXPECT_GT(list.problems, 0);
        EXPECT_EQ(list.achievements.size(), c.entries);
        // At least one match, not exactly one, as a fragment like reward may fit several lines.
        EXPECT_GE(ErrorsContaining(c.logged), 1u) << AllLog();
        // The case with reward -5 must not hand that value on.
        for (const AchievementData& a : list.achievements) EXPECT_GE(a.reward, 0);
    }
}

} // namespace
} // namespace rs::test
