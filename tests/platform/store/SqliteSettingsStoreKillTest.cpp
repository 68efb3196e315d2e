#include "platform/store/SqliteSettingsStore.h"

#include "platform/core/Log.h"
#include "platform/store/StoreTempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace rs {
namespace {

constexpr int keysPerFrame = 20;

// One frame of a game that saves as it goes: every key carries the frame number, one key comes
// and goes, one key changes type. Any torn frame shows up as keys that disagree.
void WriteFrame(SettingsStore& store, int frame) {
    for (int i = 0; i < keysPerFrame; ++i) {
        const std::string key = "k" + std::to_string(i);
        switch (i % 3) {
        case 0: store.SetInt(key, frame); break;
        case 1: store.SetFloat(key, static_cast<float>(frame)); break;
        default: store.SetString(key, "frame " + std::to_string(frame)); break;
        }
    }
    if (frame % 2) store.SetInt("odd", frame); else store.DeleteKey("odd");
    if (frame % 2) store.SetString("flip", std::to_string(frame)); else store.SetInt("flip", frame);
    store.SetInt("frame", frame);
}

void ExpectWholeFrame(const SettingsStore& store, int frame) {
    if (frame == 0) {
        EXPECT_TRUE(store.Keys().empty());
        return;
    }
    for (int i = 0; i < keysPerFrame; ++i) {
        const std::string key = "k" + std::to_string(i);
        switch (i % 3) {
        case 0: EXPECT_EQ(store.GetInt(key, -1), frame) << key; break;
        case 1: EXPECT_EQ(store.GetFloat(key, -1.0f), static_cast<float>(frame)) << key; break;
        default: EXPECT_EQ(store.GetString(key), "frame " + std::to_string(frame)) << key; break;
        }
    }
    EXPECT_EQ(store.HasKey("odd"), frame % 2 == 1);
    if (frame % 2) {
        EXPECT_EQ(store.GetString("flip"), std::to_string(frame));
    } else {
        EXPECT_EQ(store.GetInt("flip", -1), frame);
    }
    EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>(keysPerFrame + 2 + frame % 2));
}

[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
    Log::SetStderr(false);
    auto store = SqliteSettingsStore::Open(file);
    if (!store->persistent()) _exit(2);
    for (int frame = store->GetInt("frame") + 1;; ++frame) {
        WriteFrame(*store, frame);
        if (!store->Commit()) _exit(3);
        if (write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(4);
    }
}

// A process killed at any moment, including while it opens or creates the file, loses no
// confirmed frame and leaves no half frame behind.
TEST(SqliteSettingsStoreKillTest, KilledWriterLosesNoConfirmedFrame) {
    storetest::StoreTempDir dir;
    const auto file = dir / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 40000);

    int confirmedTotal = 0;
    int lastStored = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        // The first rounds kill early, while the child is still creating or recovering the file.
        // Every other later round first waits for a confirmed frame: on a slow or busy machine
        // (fsync per commit, sanitizers) a bare random delay may kill before anything commits.
        int confirmed = -1;
        if (round >= 3 && round % 2 == 0) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 10000) == 1) {
                int first = 0;
                if (read(fds[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first)) confirmed = first;
            }
        }
        const int delay = round < 3 ? round * 300 : delayMicros(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early with status " << WEXITSTATUS(status);

        int value = 0;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) confirmed = value;
        close(fds[0]);

        Log::ClearCapture();
        auto store = SqliteSettingsStore::Open(file);
        ASSERT_TRUE(store->persistent());
        EXPECT_FALSE(Log::Contains("unusable"));
        const int stored = store->GetInt("frame");
        // The frame the child was in when it died may or may not have landed, but whole.
        const int floor = confirmed >= 0 ? confirmed : lastStored;
        EXPECT_GE(stored, floor);
        EXPECT_LE(stored, floor + 1);
        if (confirmed >= 0) ++confirmedTotal;
        ExpectWholeFrame(*store, stored);
        lastStored = stored;
        if (HasFailure()) break;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    if (!HasFailure()) {
        EXPECT_GT(confirmedTotal, 10) << "the writer hardly ever got to commit; the test proved little";
    }
}

} // namespace
} // namespace rs
