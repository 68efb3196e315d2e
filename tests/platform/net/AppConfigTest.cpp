/*
 * Checks how settings files are layered over built-in values, using real JSON files in a temporary
 * directory. The tests write a shipped file and an override, call `Load` with both paths, then
 * read values back by key and search the captured log. Settings and log capture are shared by the
 * whole process, so the fixture clears both before a test and resets the settings after it.
 */
#include <gtest/gtest.h>

#include "platform/app/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/store/StoreTempDir.h"

namespace rs::test {
namespace {

using storetest::StoreTempDir;
using storetest::WriteBytes;

class AppConfigTest : public ::testing::Test {
protected:
    AppConfigTest() {
        Log::SetStderr(false);
        Log::ClearCapture();
        AppConfig::Reset();
    }
    ~AppConfigTest() override { AppConfig::Reset(); }
    StoreTempDir dir;
};

TEST_F(AppConfigTest, OverrideReplacesSingleKeysAndKeepsTheRest) {
    WriteBytes(dir / "shipped.json", R"({"probeTarget":"1.1.1.1","remoteSettingsUrl":"https://example.com/rs","analyticsIntervalSeconds":30})");
    WriteBytes(dir / "config.json", R"({"remoteSettingsUrl":"http://127.0.0.1:9/rs","analyticsIntervalSeconds":2})");
    AppConfig::Load(dir / "shipped.json", dir / "config.json");
    EXPECT_EQ(AppConfig::GetString("probeTarget"), "1.1.1.1");
    EXPECT_EQ(AppConfig::GetString("remoteSettingsUrl"), "http://127.0.0.1:9/rs");
    EXPECT_EQ(AppConfig::GetInt("analyticsIntervalSeconds"), 2);
    EXPECT_EQ(AppConfig::GetString("storeWebUrl"), "https://play.google.com/store/apps/details?id=") << "built-in default";
}

TEST_F(AppConfigTest, BadFilesAndValuesKeepWhatWasThere) {
    // The binary row passes its length because the text holds a zero byte that would otherwise end
    // the string early. 99999999999 is valid JSON but lies above the 32-bit maximum of 2147483647.
    const struct {
        const char* name;
        std::string overrideText;
        const char* logged;
    } cases[] = {
        {"not JSON", "{\"probeTarget\": ", "not a JSON object"},
        {"an array", "[1,2]", "not a JSON object"},
        {"binary", std::string("\xff\xfe\x00\x01", 4), "not a JSON object"},
        {"wrong type", R"({"probeTarget": 42})", "must be a string"},
        {"int out of range", R"({"analyticsIntervalSeconds": 99999999999})", "must be an integer"},
        {"unknown key", R"({"probeTarge": "9.9.9.9"})", "unknown setting 'probeTarge'"},
    };
    WriteBytes(dir / "shipped.json", R"({"probeTarget":"1.1.1.1"})");
    for (const auto& c : cases) {
        Log::ClearCapture();
        WriteBytes(dir / "config.json", c.overrideText);
        AppConfig::Load(dir / "shipped.json", dir / "config.json");
        EXPECT_EQ(AppConfig::GetString("probeTarget"), "1.1.1.1") << c.name;
        // 30 is the built-in value, since the shipped file sets just `probeTarget`.
        EXPECT_EQ(AppConfig::GetInt("analyticsIntervalSeconds"), 30) << c.name;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.name;
    }
    // No shipped file at all: the built-in values and an error line.
    Log::ClearCapture();
    AppConfig::Load(dir / "missing.json", {});
    EXPECT_EQ(AppConfig::GetString("probeTarget"), "8.8.8.8");
    EXPECT_TRUE(Log::Contains("not found"));
}

TEST_F(AppConfigTest, SecretsNeverReachTheLog) {
    WriteBytes(dir / "shipped.json", "{}");
    WriteBytes(dir / "config.json", R"({"applovinSdkKey":"s3cr3t-key-value","adMobBanner":"ca-app-pub-123/456","worldClockUrl":"http://127.0.0.1:1/time"})");
    AppConfig::Load(dir / "shipped.json", dir / "config.json");
    EXPECT_EQ(AppConfig::GetString("applovinSdkKey"), "s3cr3t-key-value");
    EXPECT_TRUE(AppConfig::IsSecret("adMobBanner"));
    EXPECT_FALSE(AppConfig::IsSecret("worldClockUrl"));
    EXPECT_TRUE(Log::Contains("http://127.0.0.1:1/time")) << "addresses are told";
    EXPECT_TRUE(Log::Contains("'applovinSdkKey' (secret, not shown)"));
    // Searching for a fragment also catches a value that was logged in shortened form.
    EXPECT_FALSE(Log::Contains("s3cr3t"));
    EXPECT_FALSE(Log::Contains("ca-app-pub"));
    EXPECT_EQ(AppConfig::GetString("noSuchKey"), "");
    EXPECT_TRUE(Log::Contains("no setting named 'noSuchKey'"));
}

} // namespace
} // namespace rs::test
