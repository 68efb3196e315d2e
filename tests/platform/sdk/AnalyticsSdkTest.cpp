/*
 * Checks that analytics events end up as one JSON object per line in a file and also on the
 * Recorder's "analytics" channel. Report hands an event to a background writer, and Flush waits
 * for that writer, so the tests flush or destroy the sdk before reading the file back. The Gate
 * blocks the writer inside a batch, which makes queue limits and shutdown testable without relying
 * on timing. Log capture, the Recorder and the default sdk are shared by the whole process, so the
 * fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/StoreTempDir.h"

namespace rs {
namespace {

using storetest::ReadBytes;
using storetest::StoreTempDir;
using storetest::WriteBytes;

// A line that isn't complete JSON makes parse throw and fails the test, so a plain read also
// proves that every line is whole.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Each comparison adds 0 or 1, so the tests can demand exactly one message rather than at least
// one.
std::size_t CountLog(LogLevel level, std::string_view fragment) {
    std::size_t n = 0;
    for (const LogEntry& e : Log::Captured()) n += e.level == level && e.text.find(fragment) != std::string::npos;
    return n;
}

class AnalyticsSdkTest : public testing::Test {
protected:
    AnalyticsSdkTest() {
        Log::SetStderr(false);
        Log::ClearCapture();
        // The drained entries are thrown away; only events reported by the test itself should be
        // counted later.
        Recorder::Drain("analytics");
    }
    ~AnalyticsSdkTest() override {
        // The default sdk may still have a file open in dir. It stops here, in the destructor
        // body, because dir is a member and is destroyed only afterwards.
        AnalyticsSdk::ShutdownDefault();
        AppServices::Reset();
        Log::SetStderr(true);
    }
    StoreTempDir dir;
};

// Lets a test hold the writer inside its first batch.
struct Gate {
    // Guards both flags. Neither is ever set back, so a signal sent before the other side waits
    // isn't lost, and once the gate is open later batches pass straight through Hold.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    void Hold() {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void WaitEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST_F(AnalyticsSdkTest, EachEventIsOneJsonLineAndTheSameObjectIsRecorded) {
    const double before = AnalyticsSdk::UnixNow();
    AnalyticsSdk sdk(dir / "analytics.jsonl");
    sdk.Report("purchase_Item", {{"item_name", std::string("Jeep")}, {"item_price", 1500}, {"ok", true}});
    sdk.Report("level_start", {});
    sdk.Flush();

    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "purchase_Item");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"item_name", "Jeep"}, {"item_price", 1500}, {"ok", true}}));
    // The equality above would also accept 1500.0 for 1500, since the JSON library compares
    // numbers across types; this pins the stored type.
    EXPECT_TRUE(lines[0]["params"]["item_price"].is_number_integer());
    EXPECT_TRUE(lines[0]["params"]["ok"].is_boolean());
    ASSERT_TRUE(lines[0]["time"].is_number_float());
    EXPECT_GE(lines[0]["time"].get<double>(), before - 1);
    EXPECT_LE(lines[0]["time"].get<double>(), AnalyticsSdk::UnixNow() + 1);
    EXPECT_EQ(lines[1]["params"], nlohmann::json::object()) << "no parameters still reads as an object";

    EXPECT_EQ(Recorder::Drain("analytics"), lines);
}

TEST_F(AnalyticsSdkTest, TheGameEntryPointWritesIntoTheDataFolderAndOnlyRecordsWithoutOne) {
    AppServices::SetPersistentDataPath(dir.path().string());
    AnalyticsSdk::ReportEvent("level_finish", {{"level_no", 3}});
    AnalyticsSdk::FlushDefault();
    ASSERT_EQ(ReadLines(dir / "analytics.jsonl").size(), 1u);

    // With no data folder the event must not reach the earlier file, so the line count stays at 1
    // while the Recorder has both events.
    AppServices::SetPersistentDataPath("");
    AnalyticsSdk::ReportEvent("level_finish", {{"level_no", 4}});
    AnalyticsSdk::FlushDefault();
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 1u);
    const auto recorded = Recorder::Drain("analytics");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1]["params"]["level_no"], 4);
}

TEST_F(AnalyticsSdkTest, AFullQueueDropsNewEventsWithOneWarningAndKeepsTheQueuedOnes) {
    // Declared before the sdk so that it outlives the writer thread, which calls into it.
    Gate gate;
    AnalyticsSdk sdk(dir / "a.jsonl", 2, [&gate] { gate.Hold(); });
    sdk.Report("e0", {});
    gate.WaitEntered();   // e0 is being written; the queue is empty again
    // The limit is 2 and the writer is held with e0, so e1 and e2 fill the queue and e3 to e6 are
    // dropped: 4 drops, but 7 events on the Recorder.
    for (int i = 1; i <= 6; ++i) sdk.Report("e" + std::to_string(i), {});
    EXPECT_EQ(sdk.droppedCount(), 4u);
    EXPECT_EQ(CountLog(LogLevel::Warning, "Analytics"), 1u);
    EXPECT_EQ(Recorder::Drain("analytics").size(), 7u) << "automation still sees every event";

    // Must come before Flush, which would otherwise wait for a writer that is still held.
    gate.Open();
    sdk.Flush();
    std::vector<std::string> names;
    for (const auto& line : ReadLines(dir / "a.jsonl")) names.push_back(line["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"e0", "e1", "e2"}));
}

TEST_F(AnalyticsSdkTest, AFailingFileCostsOneErrorLineAndNeverACrash) {
    // Two different failures: /dev/full can be opened but refuses the data, while a file in a
    // missing folder can't be opened at all.
    for (const std::filesystem::path& file : {std::filesystem::path("/dev/full"), dir / "missing" / "a.jsonl"}) {
        SCOPED_TRACE(file.string());
        Log::ClearCapture();
        AnalyticsSdk sdk(file);
        for (int batch = 0; batch < 3; ++batch) {
            for (int i = 0; i < 5; ++i) sdk.Report("level_start", {{"level_no", i}});
            sdk.Flush();
        }
        // 3 batches of 5 events are all counted as failed, yet the error is logged once per sdk,
        // not once per batch.
        EXPECT_EQ(sdk.failedCount(), 15u);
        EXPECT_EQ(CountLog(LogLevel::Error, "Analytics"), 1u);
    }
}

TEST_F(AnalyticsSdkTest, ShutdownWritesEverythingStillQueued) {
    Gate gate;
    {
        AnalyticsSdk sdk(dir / "a.jsonl", AnalyticsSdk::defaultQueueLimit, [&gate] { gate.Hold(); });
        sdk.Report("first", {});
        gate.WaitEntered();
        for (int i = 0; i < 50; ++i) sdk.Report("queued", {{"i", i}});
        // Without this the destructor at the end of the block would wait forever for the held
        // writer.
        gate.Open();
    }   // the destructor drains the queue before the writer stops
    const auto lines = ReadLines(dir / "a.jsonl");
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines.back()["params"]["i"], 49);
}

TEST_F(AnalyticsSdkTest, ATornLastLineAndBrokenTextDoNotSpoilTheFile) {
    WriteBytes(dir / "a.jsonl", "{\"name\":\"level_st");   // a crash cut the previous run short
    AnalyticsSdk sdk(dir / "a.jsonl");
    // The bytes ff and fe are never valid UTF-8, and the JSON library's default dump throws on
    // such text, so it has to be repaired before it is written or recorded.
    sdk.Report("purchase_Item", {{"item_name", std::string("Jeep\xff\xfe")}});
    sdk.Flush();
    const std::string bytes = ReadBytes(dir / "a.jsonl");
    // Skips the torn line. If the sdk didn't start on a new line, the fragment and the event would
    // be run together and the parse below would throw.
    const std::string lastLine = bytes.substr(bytes.find('\n') + 1);
    const auto event = nlohmann::json::parse(lastLine);
    EXPECT_EQ(event["name"], "purchase_Item");
    EXPECT_EQ(event["params"]["item_name"].get<std::string>().substr(0, 4), "Jeep");
    EXPECT_NO_THROW((void)Recorder::Drain("analytics").at(0).dump());
}

} // namespace
} // namespace rs
