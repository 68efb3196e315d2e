/*
 * Pins down how CrossPromoDescriptor::Parse treats feed text: what it reads, what it replaces with
 * defaults and what it refuses. A wrongly typed scalar falls back to a default, while broken JSON
 * or a list of the wrong shape yields no descriptor and a logged error.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/crosspromo/CrossPromoDescriptor.h"
#include "platform/core/Log.h"

namespace rs::test {
namespace {

TEST(CrossPromoDescriptorTest, ReadsWhatIsThereAndDefaultsTheRest) {
    Log::SetStderr(false);
    // A version that is text or a fraction reads 0, and one beyond int32 is clamped to the nearest
    // limit. Apps come from "AppsList-Android" alone, so the last row has two other lists and
    // still counts 0.
    const struct {
        const char* json;
        int32_t version;
        std::size_t apps;
    } cases[] = {
        {R"({"Version": 7, "AppsList-Android": [{"AppTitle": "A"}, {}]})", 7, 2},
        {R"({"AppsList-Android": []})", 0, 0},
        {R"({"Version": "7"})", 0, 0},
        {R"({"Version": 7.5})", 0, 0},
        {R"({"Version": 99999999999})", std::numeric_limits<int32_t>::max(), 0},
        {R"({"Version": -99999999999})", std::numeric_limits<int32_t>::min(), 0},
        {R"({"Version": 2, "AppsList": [{}], "AppsList-iOS": [{}]})", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto d = CrossPromoDescriptor::Parse(c.json, "T: ");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Version, c.version);
        EXPECT_EQ(d->Items.size(), c.apps);
        EXPECT_EQ(d->AppsCount, int32_t(c.apps));
    }

    const auto d = CrossPromoDescriptor::Parse(
        R"({"AppsList-Android": [{"AppTitle": "Tow", "IconUrl": "http://x/i.png", "Id": "com.tow"}, {"AppTitle": 5}]})", "T: ");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Items[0].AppTitle, "Tow");
    EXPECT_EQ(d->Items[0].IconUrl, "http://x/i.png");
    EXPECT_EQ(d->Items[0].Id, "com.tow");
    EXPECT_EQ(d->Items[1].AppTitle, "") << "a field that is not text reads empty";
}

TEST(CrossPromoDescriptorTest, RefusesWhatIsNoListOfApps) {
    Log::SetStderr(false);
    // One bad element spoils the whole list: [{}, 3] is refused although its first entry is valid.
    for (const char* json : {"", "[1, 2]", "\"text\"", "{\"Version\": 1,", R"({"AppsList-Android": {"Id": "x"}})",
                             R"({"AppsList-Android": ["com.a"]})", R"({"AppsList-Android": [{}, 3]})"}) {
        SCOPED_TRACE(json);
        // Clearing per row stops an earlier row's error line from satisfying this row's check.
        Log::ClearCapture();
        EXPECT_FALSE(CrossPromoDescriptor::Parse(json, "T: "));
        EXPECT_TRUE(Log::Contains("T: Json parse error"));
    }
}

} // namespace
} // namespace rs::test
