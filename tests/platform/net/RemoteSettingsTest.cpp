/*
 * Runs remote settings against a loopback server: fetch, cache on disk, and fall back when the
 * network or the reply is bad. A test sets `reply`, calls `Run` to start and pump frames until the
 * fetch has finished, then reads values back by key. The temporary directory holds the cache and
 * outlives each `Run`, so a second start within one test behaves like the next launch of the game.
 */
#include "platform/net/NetTestSupport.h"
#include "platform/sdk/RemoteSettings.h"
#include "platform/store/StoreTempDir.h"

namespace rs::test {
namespace {

using storetest::ReadBytes;
using storetest::StoreTempDir;
using storetest::WriteBytes;

class RemoteSettingsTest : public NetTest {
protected:
    RemoteSettingsTest() {
        // The test server is on loopback, reachable whatever routes this machine has.
        Reachability::Force(true);
        // Settings are static and would otherwise carry over from the test before.
        RemoteSettings::Reset();
        // `reply` is read when a request arrives, so a test can change it between runs without
        // registering the route again.
        server.server.Get("/settings", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content(reply, "application/json");
        });
    }
    ~RemoteSettingsTest() override { RemoteSettings::Reset(); }

    // One run of the game as far as remote settings go: start, then frames until the reply.
    void Run() {
        RemoteSettings::Start(dir.path(), server.Url("/settings"), Quick());
        RunUntil([] { return RemoteSettings::fetchFinished(); }, 5);
    }

    LoopbackServer server;
    StoreTempDir dir;
    std::string reply;
    int served = 0;
};

TEST_F(RemoteSettingsTest, FirstRunOfflineReadsTheDefaults) {
    Reachability::Force(false);
    Run();
    // The server was up and would have answered, so zero hits means that no request was sent.
    EXPECT_EQ(served, 0);
    EXPECT_FALSE(RemoteSettings::HasKey("AdPriority0"));
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 2), 2);
    EXPECT_TRUE(Log::Contains("offline; using the defaults"));
}

TEST_F(RemoteSettingsTest, AGoodReplyIsUsedCachedAndReadAtOnceNextRunEvenOffline) {
    reply = R"({"AdPriority0":1,"AdPriority1":0,"AdPriority2":3,"AdPriority3":2,"Ratio":0.25,"Banner":"top","Nested":{"x":1},"Flag":true})";
    int updates = 0;
    RemoteSettings::Updated().Add([&] { ++updates; });
    Run();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", -1), 1);
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority2", -1), 3);
    EXPECT_FLOAT_EQ(RemoteSettings::GetFloat("Ratio"), 0.25f);
    EXPECT_FLOAT_EQ(RemoteSettings::GetFloat("AdPriority2"), 3.0f) << "integers read as floats";
    EXPECT_EQ(RemoteSettings::GetString("Banner"), "top");
    EXPECT_EQ(RemoteSettings::GetInt("Banner", 7), 7) << "another kind reads as the default";
    EXPECT_FALSE(RemoteSettings::HasKey("Nested")) << "only integers, floats and strings";
    EXPECT_FALSE(RemoteSettings::HasKey("Flag"));
    EXPECT_TRUE(std::filesystem::exists(dir / std::string(RemoteSettings::cacheFileName)));
    // The listener refers to the local `updates`, so it must be gone before this function returns.
    RemoteSettings::Updated().Clear();

    // Next run, offline: the cached values are there at once.
    Reachability::Force(false);
    // No frame runs after this start, so the value has to be readable as soon as `Start` returns.
    // `served` stays at 1 from the first run.
    RemoteSettings::Start(dir.path(), server.Url("/settings"), Quick());
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority3", -1), 2);
    EXPECT_EQ(served, 1);
}

TEST_F(RemoteSettingsTest, ABadReplyKeepsTheLastGoodCopy) {
    reply = R"({"AdPriority0":3})";
    Run();
    ASSERT_EQ(RemoteSettings::GetInt("AdPriority0"), 3);
    // The exact bytes are kept, so even a rewrite of the cache with equal values in another layout
    // would show.
    const std::string cached = ReadBytes(dir / std::string(RemoteSettings::cacheFileName));
    // The oversized reply is well-formed JSON, ten characters of wrapping around `maxBytes`
    // letters, so size is the one reason to refuse it.
    const struct {
        const char* name;
        std::string reply;
        const char* logged;
    } cases[] = {
        {"malformed", "{\"AdPriority0\": 1,", "not valid JSON"},
        {"an array", "[1,2,3]", "not a JSON object"},
        {"invalid UTF-8", "{\"AdPriority0\":\"\xc3\x28\"}", "not valid JSON"},
        {"empty", "", "empty"},
        {"oversized", "{\"Pad\":\"" + std::string(RemoteSettings::maxBytes, 'p') + "\"}", "larger than"},
    };
    for (const auto& c : cases) {
        Log::ClearCapture();
        reply = c.reply;
        Run();
        EXPECT_EQ(RemoteSettings::GetInt("AdPriority0"), 3) << c.name;
        EXPECT_EQ(ReadBytes(dir / std::string(RemoteSettings::cacheFileName)), cached) << c.name;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.name;
        EXPECT_TRUE(Log::Contains("keeping the last good values")) << c.name;
    }
    // A cache that was damaged on disk is ignored with a line, not trusted.
    WriteBytes(dir / std::string(RemoteSettings::cacheFileName), "{\"AdPri");
    Reachability::Force(false);
    RemoteSettings::Start(dir.path(), server.Url("/settings"), Quick());
    // The 3 from the earlier runs must not survive in memory either: a start takes its values from
    // the cache, and this one cannot be read.
    EXPECT_FALSE(RemoteSettings::HasKey("AdPriority0"));
    EXPECT_TRUE(Log::Contains("unusable"));
}

} // namespace
} // namespace rs::test
