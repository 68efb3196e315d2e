// A store treated the way a hostile machine would: full disks, no file handles, a read-only
// folder, bytes flipped or cut off the file and its log. Every case ends with the player's
// values intact, or with a logged and bounded loss; never with a value changed in silence.

#include "platform/store/SqliteSettingsStore.h"

#include "platform/core/Log.h"
#include "platform/store/StoreTempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace rs {
namespace {

namespace fs = std::filesystem;
using storetest::ReadBytes;
using storetest::StoreTempDir;
using storetest::WriteBytes;

using Values = std::map<std::string, std::string>;

// The profile as the last good copy holds it, and as the game left it afterwards.
const Values copyValues = {{"Coins", "12345"}, {"LevelsUnlocked", "3"}, {"Name", "driver"}, {"Volume", "0.5"}};
const Values finalValues = {{"Coins", "20019"}, {"LevelsUnlocked", "9"}, {"Name", "driver"}, {"Volume", "0.75"},
                            {"Vehicle7", "1"},  {"Sticker", "flame"}};

void Put(SettingsStore& store, const Values& values) {
    for (const auto& [key, text] : values) {
        if (key == "Volume") store.SetFloat(key, std::stof(text));
        else if (key == "Name" || key == "Sticker") store.SetString(key, text);
        else store.SetInt(key, std::stoi(text));
    }
}

Values Read(const SettingsStore& store) {
    Values out;
    for (const std::string& key : store.Keys()) {
        switch (*store.TypeOf(key)) {
        case PrefType::Int: out[key] = std::to_string(store.GetInt(key)); break;
        case PrefType::Float: {
            std::string t = std::to_string(store.GetFloat(key));
            t.erase(t.find_last_not_of('0') + 1);
            out[key] = t;
            break;
        }
        case PrefType::String: out[key] = store.GetString(key); break;
        }
    }
    return out;
}

bool LoggedError(std::string_view fragment = {}) {
    for (const LogEntry& e : Log::Captured()) {
        if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string Errors() {
    std::string all;
    for (const LogEntry& e : Log::Captured()) {
        if (e.level == LogLevel::Error) all += e.text + "\n";
    }
    return all;
}

bool AnyAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

// A game that saved copyValues, quit, started again (which refreshes the good copy), then saved
// the rest frame by frame. `killed`: the files as a SIGKILL after the last commit leaves them
// (log and index still there); otherwise as a clean quit leaves them.
void MakeProfile(const fs::path& dir, bool killed) {
    const fs::path file = dir / "settings.db";
    {
        auto store = SqliteSettingsStore::Open(file);
        Put(*store, copyValues);
        ASSERT_TRUE(store->Commit());
    }
    auto store = SqliteSettingsStore::Open(file);
    for (const auto& [key, text] : finalValues) {
        Put(*store, {{key, text}});
        ASSERT_TRUE(store->Commit());   // one frame each
    }
    if (!killed) return;
    StoreTempDir snapshot;
    for (const char* suffix : {"", "-wal", "-shm", ".backup"}) {
        fs::copy_file(file.string() + suffix, snapshot / (std::string("settings.db") + suffix));
    }
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm", ".backup"}) {
        std::error_code ec;
        fs::remove(file.string() + suffix, ec);
        fs::copy_file(snapshot / (std::string("settings.db") + suffix), file.string() + suffix);
    }
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 4096u) << "the commits are still in the log";
}

// Each value is what the game saved or, with an error logged, what the good copy held; no key
// appears that neither had.
void ExpectNoSilentLoss(const Values& got, const std::string& what) {
    if (!LoggedError()) {
        EXPECT_EQ(got, finalValues) << what << ": changed without a word";
        return;
    }
    for (const auto& [key, value] : got) {
        const bool saved = finalValues.contains(key) && finalValues.at(key) == value;
        const bool fromCopy = copyValues.contains(key) && copyValues.at(key) == value;
        EXPECT_TRUE(saved || fromCopy) << what << ": '" << key << "' = " << value << " came from nowhere\n" << Errors();
    }
    for (const auto& [key, value] : copyValues) {
        EXPECT_TRUE(got.contains(key)) << what << ": '" << key << "' lost although the copy has it\n" << Errors();
    }
}

class SqliteSettingsStoreDamageTest : public testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }
    StoreTempDir dir;
    fs::path file = dir / "settings.db";
};

// Disk full or no file handles at start: the file is kept, its values load, changes wait and
// are saved once the machine recovers.
TEST_F(SqliteSettingsStoreDamageTest, EnvironmentFailuresAtStartKeepTheFileAndItsValues) {
    struct Case {
        const char* name;
        int resource;
        rlim_t limit;
    };
    const int lowestFreeFd = [] {
        const int fd = ::dup(0);
        ::close(fd);
        return fd;
    }();
    const Case cases[] = {
        {"disk full", RLIMIT_FSIZE, 1},
        {"no file handles", RLIMIT_NOFILE, rlim_t(lowestFreeFd)},
    };
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTempDir caseDir;
        const fs::path f = caseDir / "settings.db";
        MakeProfile(caseDir.path(), false);
        const std::string before = ReadBytes(f);
        Log::ClearCapture();

        rlimit saved{};
        ASSERT_EQ(getrlimit(c.resource, &saved), 0);
        rlimit tight = saved;
        tight.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(c.resource, &tight), 0);
        auto store = SqliteSettingsStore::Open(f);
        store->SetRetryInterval(std::chrono::milliseconds(0));
        store->SetInt("Coins", 20020);
        const bool savedWhileTight = store->Commit();
        setrlimit(c.resource, &saved);

        EXPECT_FALSE(AnyAside(caseDir.path())) << Errors();
        EXPECT_EQ(ReadBytes(f), before) << "the intact file is never touched";
        EXPECT_TRUE(LoggedError(f.string())) << "said once, clearly";
        EXPECT_FALSE(savedWhileTight);
        if (c.resource == RLIMIT_FSIZE) {
            Values expected = finalValues;
            expected["Coins"] = "20020";
            EXPECT_EQ(Read(*store), expected) << "progress loads read-only";
        }
        EXPECT_TRUE(store->Commit()) << Errors();
        EXPECT_TRUE(store->persistent());
        store.reset();
        Values expected = finalValues;
        expected["Coins"] = "20020";
        EXPECT_EQ(Read(*SqliteSettingsStore::Open(f)), expected);
    }
    std::signal(SIGXFSZ, oldHandler);
}

// A folder nobody may write to (as an unprivileged player): progress loads all the same.
TEST_F(SqliteSettingsStoreDamageTest, AReadOnlyFolderStillLoadsProgress) {
    MakeProfile(dir.path(), false);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EXIT(
        {
            // Root ignores permissions; play the part of a player who does not own the folder.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
            if (geteuid() != 0) {
                std::error_code ec;
                fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove, ec);
            }
            Log::ClearCapture();
            auto store = SqliteSettingsStore::Open(file);
            const bool loaded = Read(*store) == finalValues;
            store->SetInt("Coins", 1);
            const bool kept = !store->Commit() && store->waitingForFile() && store->GetInt("Coins") == 1;
            std::fprintf(stderr, "loaded %d kept %d aside %d logged %d\n", loaded, kept, AnyAside(dir.path()),
                         LoggedError(file.string()));
            std::_Exit(loaded && kept && !AnyAside(dir.path()) && LoggedError(file.string()) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The log after a kill, cut short or with one byte flipped: either every confirmed change is
// there or the loss is logged.
TEST_F(SqliteSettingsStoreDamageTest, ADamagedLogLosesNothingInSilence) {
    MakeProfile(dir.path(), true);
    const std::string wal = ReadBytes(file.string() + "-wal");
    const std::string db = ReadBytes(file);
    const std::string shm = ReadBytes(file.string() + "-shm");
    const std::string backup = ReadBytes(file.string() + ".backup");
    struct Case {
        std::string name;
        std::string wal;
    };
    std::vector<Case> cases;
    for (std::size_t cut : {wal.size() - 1, wal.size() - 4096, wal.size() / 2, std::size_t(100), std::size_t(0)}) {
        cases.push_back({"cut to " + std::to_string(cut), wal.substr(0, cut)});
    }
    for (std::size_t at : {0, 8, 17, 25}) {   // the log's header: magic, page size, salt, checksum
        std::string flipped = wal;
        flipped[at] = char(flipped[at] ^ 0x01);
        cases.push_back({"header byte " + std::to_string(at) + " flipped", flipped});
    }
    for (std::size_t at = 40; at < wal.size(); at += wal.size() / 9) {
        std::string flipped = wal;
        flipped[at] = char(flipped[at] ^ 0x01);
        cases.push_back({"byte " + std::to_string(at) + " flipped", flipped});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTempDir caseDir;
        const fs::path f = caseDir / "settings.db";
        WriteBytes(f, db);
        WriteBytes(f.string() + "-wal", c.wal);
        WriteBytes(f.string() + "-shm", shm);
        WriteBytes(f.string() + ".backup", backup);
        Log::ClearCapture();
        auto store = SqliteSettingsStore::Open(f);
        EXPECT_TRUE(store->persistent()) << Errors();
        ExpectNoSilentLoss(Read(*store), c.name);
    }
}

// One byte of the file flipped, at every kind of place; an empty, a one-byte and a cut file.
TEST_F(SqliteSettingsStoreDamageTest, ADamagedFileLosesNothingInSilence) {
    MakeProfile(dir.path(), false);
    const std::string db = ReadBytes(file);
    const std::string backup = ReadBytes(file.string() + ".backup");
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {{"empty", ""}, {"one byte", db.substr(0, 1)}, {"cut in half", db.substr(0, db.size() / 2)}};
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < 100; ++i) places.push_back(i);                        // the header, byte by byte
    for (std::size_t i = 100; i < db.size(); i += db.size() / 200) places.push_back(i);   // pages, spread out
    for (std::size_t at : places) {
        for (int bit : {0, 7}) {
            std::string flipped = db;
            flipped[at] = char(flipped[at] ^ (1 << bit));
            cases.push_back({"byte " + std::to_string(at) + " bit " + std::to_string(bit), flipped});
        }
    }
    int restored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTempDir caseDir;
        const fs::path f = caseDir / "settings.db";
        WriteBytes(f, c.bytes);
        WriteBytes(f.string() + ".backup", backup);
        Log::ClearCapture();
        auto store = SqliteSettingsStore::Open(f);
        ExpectNoSilentLoss(Read(*store), c.name);
        restored += LoggedError("last good copy");
        if (LoggedError()) {
            EXPECT_TRUE(AnyAside(caseDir.path())) << "the damaged file is kept aside";
            EXPECT_TRUE(store->persistent()) << Errors();
        }
        // Whatever was decided, the store writes on as normal.
        store->SetInt("After", 1);
        EXPECT_TRUE(store->Commit()) << Errors();
        if (HasFailure()) break;
    }
    EXPECT_GT(restored, 3) << "the good copy was never needed; the cases proved little";
}

// A row whose checksum fails is named and takes its value from the good copy.
TEST_F(SqliteSettingsStoreDamageTest, ARowFailingItsChecksumIsNamedAndRestored) {
    MakeProfile(dir.path(), false);
    std::string db = ReadBytes(file);
    const std::string needle = "20019";   // not there as text: Coins is stored as an integer
    ASSERT_EQ(db.find(needle), std::string::npos);
    const std::size_t at = db.find("Sticker");
    ASSERT_NE(at, std::string::npos);
    db[at + 1] = 'T';   // "STicker": a renamed key that SQLite's own check cannot see
    WriteBytes(file, db);
    auto store = SqliteSettingsStore::Open(file);
    EXPECT_TRUE(LoggedError("'STicker'")) << Errors();
    EXPECT_FALSE(store->HasKey("STicker"));
    ExpectNoSilentLoss(Read(*store), "renamed key");
}

} // namespace
} // namespace rs
