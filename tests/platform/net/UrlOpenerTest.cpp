/*
 * Checks which addresses may leave the game and how they reach the program that opens them. The
 * first test feeds addresses straight to `Resolve`; the others go through `AppServices::OpenURL`
 * to `UrlOpener::Spawn`, which starts a small shell script in place of a browser. That script
 * reports what it was given through a file, and `Received` waits for the file and removes it, so
 * calls must be checked one at a time.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/app/AppConfig.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/net/UrlOpener.h"
#include "platform/store/StoreTempDir.h"

namespace rs::test {
namespace {

using storetest::ReadBytes;
using storetest::StoreTempDir;
using storetest::WriteBytes;

// The encoded id is appended directly, which is why the address ends in `id=`.
constexpr std::string_view store = "https://play.google.com/store/apps/details?id=";

TEST(UrlOpener, OpensOnlyWebAndMailAddressesAndMapsStoreLinks) {
    // The scheme matches in either case and the address is passed on as written. For store links
    // just the id survives: `hl=en` is dropped, and a link without an id is refused.
    const struct {
        const char* url;
        const char* opens;   // "" when refused
    } cases[] = {
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"HTTP://example.com", "HTTP://example.com"},
        {"mailto:support@example.com?subject=Hi%20there", "mailto:support@example.com?subject=Hi%20there"},
        {"market://details?id=com.lumen42.roadside", "https://play.google.com/store/apps/details?id=com.lumen42.roadside"},
        // An id from a download is encoded, so it cannot add parameters or a path to the page.
        {"market://details?id=a%26b%2F..&hl=en", "https://play.google.com/store/apps/details?id=a%26b%2F.."},
        {"market://details?hl=en", ""},
        {"market://search?q=cars", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"intent://scan#Intent;end", ""},
        {"ftp://example.com/x", ""},
        {"http:example.com", ""},
        {"example.com", ""},
        {"", ""},
        {"https://example.com/a b", ""},
        {"https://example.com/\nrm -rf ~", ""},
        {"https://example.com/\t", ""},
    };
    for (const auto& c : cases) {
        const UrlOpener::Decision d = UrlOpener::Resolve(c.url, store);
        EXPECT_EQ(d.target, c.opens) << c.url;
        // A decision has either a target or a reason for refusal, never both and never neither.
        EXPECT_EQ(d.refused.empty(), *c.opens != '\0') << c.url;
    }
    EXPECT_FALSE(UrlOpener::Resolve("market://details?id=x", "").refused.empty()) << "no store address configured";
}

// The opener is a stand-in script that writes its argument count and arguments to a file.
class UrlOpenerSpawn : public ::testing::Test {
protected:
    UrlOpenerSpawn() {
        Log::SetStderr(false);
        Recorder::Clear();
        AppServices::Reset();
        AppConfig::Reset();
        script = dir / "opener";
        // The output is built under a temporary name and then renamed, so a reader polling for the
        // final name cannot see half of it. For one argument `x` the file holds `1`, a line break
        // and `x`, with no line break at the end.
        WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"$0.out.tmp\"\nfor a in \"$@\"; do printf '%s' \"$a\" >> \"$0.out.tmp\"; done\n"
                           "mv \"$0.out.tmp\" \"$0.out\"\n");
        ::chmod(script.c_str(), 0755);
    }
    ~UrlOpenerSpawn() override {
        AppServices::Reset();
        AppConfig::Reset();
    }
    // What the opener received, once it has finished.
    std::string Received() {
        const auto out = std::filesystem::path(script.string() + ".out");
        // Gives the script up to 5 seconds, 500 waits of 10 ms, because it runs as a separate
        // process.
        for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string text = ReadBytes(out);
        // Without this the next call would find the old file and return before its own script had
        // run.
        std::filesystem::remove(out);
        UrlOpener::Reap();
        return text;
    }
    StoreTempDir dir;
    std::filesystem::path script;
};

TEST_F(UrlOpenerSpawn, HostileAddressesReachTheOpenerAsOneArgumentOrNotAtAll) {
    AppConfig::Set("urlOpener", script.string());
    AppServices::SetUrlOpener([](const std::string& target) { UrlOpener::Spawn(AppConfig::GetString("urlOpener"), target); });
    // A shell that interpreted the first address would create `/tmp/rs-pwned`; `${IFS}` stands in
    // for the space that would get the address refused. Quotes, backticks and pipes would change
    // the argument or its count in the same way.
    const char* unchanged[] = {
        "https://example.com/?q=';touch${IFS}/tmp/rs-pwned;'",
        "https://example.com/$(touch%20/tmp/rs-pwned)",
        "https://example.com/\"quoted\"`id`|&&>x",
        "mailto:a@b.c?body=$(reboot);x",
    };
    for (const char* url : unchanged) {
        ASSERT_TRUE(AppServices::OpenURL(url)) << url;
        EXPECT_EQ(Received(), std::string("1\n") + url);
    }
    for (const char* url : {"https://example.com/a b", "https://e.com/\n$(id)", "file:///bin/sh", "sh -c id"}) {
        EXPECT_FALSE(AppServices::OpenURL(url)) << url;
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/rs-pwned"));
    // The last `Received` removed its file, so one found here could come just from a refused
    // address.
    EXPECT_FALSE(std::filesystem::exists(script.string() + ".out")) << "refused addresses start nothing";
    // Every call is recorded, refused ones with their reason.
    const auto urls = Recorder::Drain("urls");
    // Four opened and four refused, in call order, so index 0 was opened and index 7 is `sh -c
    // id`.
    ASSERT_EQ(urls.size(), 8u);
    EXPECT_EQ(urls[0]["url"], unchanged[0]);
    EXPECT_FALSE(urls[0].contains("refused"));
    EXPECT_TRUE(urls[7].contains("refused"));
}

TEST_F(UrlOpenerSpawn, StoreLinksOpenTheWebPageAndAMissingOpenerIsLogged) {
    AppServices::SetUrlOpener([this](const std::string& target) { UrlOpener::Spawn(script.string(), target); });
    ASSERT_TRUE(AppServices::OpenURL("market://details?id=com.example.game"));
    EXPECT_EQ(Received(), "1\nhttps://play.google.com/store/apps/details?id=com.example.game");
    // The record keeps the address that was really opened under `opens`, beside the one asked for.
    EXPECT_EQ(Recorder::Drain("urls")[0]["opens"], "https://play.google.com/store/apps/details?id=com.example.game");

    // The failure to start is reported by the return value, not just in the log.
    EXPECT_FALSE(UrlOpener::Spawn((dir / "no-such-opener").string(), "https://example.com"));
    EXPECT_TRUE(Log::Contains("cannot start"));
}

} // namespace
} // namespace rs::test
