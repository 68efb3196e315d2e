/*
 * Checks the settings store against real SQLite files in a temporary directory. Values mostly go
 * in through one store object, and a second one opened on the same path shows what reached the
 * disk. Damage, locks and foreign rows are made behind the store's back with raw bytes or direct
 * SQLite calls. The outcome is read from the store's contents, the files set aside in the
 * directory and the captured log, so the log has to be cleared before the step under test.
 */
#include "platform/store/SqliteSettingsStore.h"

#include "platform/core/Log.h"
#include "platform/store/StoreTempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <csignal>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace rs {
namespace {

using storetest::ReadBytes;
using storetest::StoreTempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;
using namespace std::string_literals;

// Companion files ending in -wal and -shm are left out, so one database moved aside counts once.
// Directory order is unspecified, so index into the result only when it holds a single path.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Looks only at entries of level Error captured since the last ClearCapture; the same text at a
// lower level does not count.
bool LoggedError(std::string_view fragment) {
    for (const LogEntry& e : Log::Captured()) {
        if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Runs SQL on a file directly, the way another tool (or a damaged copy) would leave it.
void RawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT returns from this helper alone, so the calling test carries on after a failure here.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so SQLite must free it; a null pointer is accepted when there
    // was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Counts rows with plain SQL, so rows the store skips on loading are included. Gives -1 when the
// query yields no row, for example because the table does not exist.
int RawCount(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

class SqliteSettingsStoreTest : public testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }
    std::unique_ptr<SqliteSettingsStore> Open() { return SqliteSettingsStore::Open(file); }

    // Must be declared before file, whose initializer uses it. The directory goes away with the
    // fixture, after the stores local to the test body have closed.
    StoreTempDir dir;
    fs::path file = dir / "settings.db";
};

TEST_F(SqliteSettingsStoreTest, OddKeysAndValuesSurviveReopenExactly) {
    // The s suffix keeps the full length: "nul\0key"s has 7 characters, while a plain literal
    // would end after "nul". Keys must stay distinct, because the number of stored keys is
    // compared with the number of cases.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
        {"third", 1.0f / 3.0f},
        {"negzero", -0.0f},
        {"tiny", FLT_TRUE_MIN},
        {"huge", FLT_MAX},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"empty", ""s},
        {"", "empty key"s},
        {"it's \"quoted\"", "O'Brien said \"hi\"; --"s},
        {"'); DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"s},
        {"ключ 🚗 カギ", "значение ✓"s},
        {"nul\0key"s, "a\0b\0"s},
        {"raw bytes", "\xff\xfe\x80 not utf-8"s},
        {"long", std::string(100000, 'z')},
    };
    {
        auto store = Open();
        ASSERT_TRUE(store->persistent());
        // The loop sets the same key to a float before the commit, which covers a change of type
        // inside one batch.
        store->SetString("third", "replaced below by a float");
        for (const auto& [key, value] : cases) {
            // The alternative held by the variant picks the setter at compile time. The
            // string_view carries the key's length, so an embedded NUL does not cut it short.
            std::visit([&, k = std::string_view(key)](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) store->SetInt(k, v);
                else if constexpr (std::is_same_v<T, float>) store->SetFloat(k, v);
                else store->SetString(k, v);
            }, value);
        }
        ASSERT_TRUE(store->Commit());
    }
    auto store = Open();
    EXPECT_EQ(store->Keys().size(), cases.size());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_EQ(store->TypeOf(key), TypeOfValue(value));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // The fallbacks 12345 and "dflt" match no value in the table, so a getter that falls
            // back cannot pass by accident.
            EXPECT_EQ(store->GetInt(key, 12345), *i);
        }
        if (const auto* f = std::get_if<float>(&value)) {
            // Compared by bits because -0.0f == 0.0f is true, although the sign bit differs and
            // has to survive.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(key, 12345.0f)), std::bit_cast<std::uint32_t>(*f));
        }
        if (const auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(store->GetString(key, "dflt"), *s);
        }
    }
    EXPECT_FALSE(Log::Contains("skipped"));
}

TEST_F(SqliteSettingsStoreTest, DeletesAndTypeChangesPersist) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Commit());
        // The row is already committed, so this has to remove it from the file, not just cancel a
        // queued write.
        store->DeleteKey("b");
        store->SetString("c", "three");
        ASSERT_TRUE(store->Commit());
    }
    {
        auto store = Open();
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(store->GetString("c"), "three");
        // The key now holds a string, so reading it as an int gives the caller's default.
        EXPECT_EQ(store->GetInt("c", -1), -1);
        // Everything before DeleteAll goes, everything after it in the same frame stays.
        store->SetInt("old", 5);
        // Has to drop both the committed rows "a" and "c" and the still queued "old", leaving only
        // "d" after the reopen.
        store->DeleteAll();
        store->SetFloat("d", 4.5f);
        ASSERT_TRUE(store->Commit());
    }
    {
        auto store = Open();
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"d"});
        EXPECT_EQ(store->GetFloat("d"), 4.5f);
        store->SetInt("unsaved", 9);   // no Commit: closing the store saves it
    }
    EXPECT_EQ(Open()->GetInt("unsaved"), 9);
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

TEST_F(SqliteSettingsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // The damage functions are lambdas without captures, which is what lets them convert to a
    // plain function pointer.
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { WriteBytes(f, "this is not a database\0\x01\x02 at all"s + std::string(5000, '\x5a')); }},
        {"scribbled pages",
         [](const fs::path& f) {
             {
                 // The inner scope closes the store, which saves the 2000 rows without a Commit,
                 // before the file is read back and altered.
                 auto store = SqliteSettingsStore::Open(f);
                 for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
             }
             std::string bytes = ReadBytes(f);
             // The loop below writes up to offset 12287, so a shorter file would be indexed past
             // its end.
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Starts at offset 4112, so the file keeps its valid database header and the damage
             // sits deeper. Each byte is the low 8 bits of i * 31: 0xF0 at 4112, 0x0F at 4113.
             for (std::size_t i = 4096 + 16; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
             WriteBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTempDir caseDir;
        const fs::path f = caseDir / "settings.db";
        c.damage(f);
        const std::string damaged = ReadBytes(f);
        // Making the damage may itself have opened a store, so its log entries are dropped before
        // the open under test.
        Log::ClearCapture();

        auto store = SqliteSettingsStore::Open(f);
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->Keys().empty());
        const auto aside = AsideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);   // moved, not rewritten
        EXPECT_TRUE(LoggedError(f.string()));
        EXPECT_TRUE(LoggedError(aside[0].string()));

        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Commit());
        store.reset();
        EXPECT_EQ(SqliteSettingsStore::Open(f)->GetInt("fresh"), 1);

        // A second accident, likely within the same second, must not overwrite the first copy.
        WriteBytes(f, "garbage again");
        // The returned store is discarded and therefore closes at once, before the directory is
        // listed.
        SqliteSettingsStore::Open(f);
        EXPECT_EQ(AsideFiles(caseDir.path()).size(), 2u);
        // Uses the path found in the first round to show that the earlier copy still has its
        // original bytes.
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
    }
}

TEST_F(SqliteSettingsStoreTest, LockedFileIsLeftAloneNotMovedAside) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &holder), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, and the exclusive locking mode keeps it past the end
    // of the transaction. The COMMIT below is therefore not enough; closing the holder is what
    // frees the file for the last Open.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto store = Open();   // waits out its busy timeout, then gives up on the file
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(LoggedError(file.string()));
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
    EXPECT_EQ(Open()->GetInt("kept"), 1);
}

TEST_F(SqliteSettingsStoreTest, UnwritableLocationRunsInMemory) {
    WriteBytes(dir / "blocker", "a file where the data folder should be");
    // The parent of this path is a regular file, so neither the folder nor the database can be
    // created there, whatever the permissions.
    const fs::path f = dir / "blocker" / "settings.db";
    auto store = SqliteSettingsStore::Open(f);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->path(), f);
    EXPECT_TRUE(LoggedError(f.string()));
    store->SetInt("a", 3);
    // Without a file behind it, Commit still reports success and the values stay readable in
    // memory.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where the data folder should be");
}

TEST_F(SqliteSettingsStoreTest, MissingDataFolderIsCreated) {
    const fs::path f = dir / "nested" / "data" / "settings.db";
    auto store = SqliteSettingsStore::Open(f);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(fs::exists(f));
}

TEST_F(SqliteSettingsStoreTest, MalformedRowsAreSkippedAndLeftInTheFile) {
    // The good rows show the tags: 0 for int, 1 for float, 2 for string. The value column has no
    // declared type, so '12' stays text and does not turn into a number. 1099511627776 is 2^40,
    // too big for 32 bits, and 1e300 is beyond the largest float.
    RawExec(file,
            "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO prefs VALUES('good_int', 0, 42), ('good_float', 1, 1.5), ('good_text', 2, 'typed by hand'),"
            " ('unknown_tag', 7, 1), ('negative_tag', -1, 1), ('tag_as_text', 'zero', 1),"
            " ('int_as_text', 0, '12'), ('int_too_big', 0, 1099511627776), ('int_as_real', 0, 2.5),"
            " ('float_as_text', 1, 'x'), ('float_beyond_float', 1, 1e300), ('string_as_int', 2, 5),"
            " ('null_value', 0, NULL), (x'6b6579', 0, 1);");
    auto store = Open();
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"good_float", "good_int", "good_text"}));
    EXPECT_EQ(store->GetInt("good_int"), 42);
    EXPECT_EQ(store->GetFloat("good_float"), 1.5f);
    EXPECT_EQ(store->GetString("good_text"), "typed by hand");
    EXPECT_TRUE(Log::Contains("unknown type tag 7"));
    EXPECT_TRUE(Log::Contains("int_too_big"));
    // Bad rows alone are no reason to treat the file as damaged.
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
    store->SetInt("good_int", 43);
    ASSERT_TRUE(store->Commit());
    store.reset();
    // Three good rows plus eleven skipped ones; rewriting good_int replaces its row, so the total
    // stays at 14.
    EXPECT_EQ(RawCount(file), 14);   // nothing we don't understand was thrown away
}

TEST_F(SqliteSettingsStoreTest, FailedCommitKeepsChangesQueuedUntilItWorks) {
    auto store = Open();
    store->SetInt("before", 1);
    ASSERT_TRUE(store->Commit());

    // A file size limit makes the WAL write fail with EFBIG, like a full disk, even for root.
    const std::string big(4 * 1024 * 1024, 'b');
    store->SetString("big", big);
    store->SetInt("before", 2);
    store->DeleteKey("nothing");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. 256 KiB is far
    // below the 4 MiB value.
    small.rlim_cur = 256 * 1024;
    // SIGXFSZ ends the process by default; once it is ignored, the oversized write returns an
    // error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool first = store->Commit();
    // The second attempt shows that a failed commit does not empty the queue and then report
    // success with nothing to do.
    const bool second = store->Commit();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Checked only now because the limit covers the whole process, and it is back to normal by
    // this point.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_TRUE(LoggedError("cannot save"));
    EXPECT_EQ(store->GetInt("before"), 2);
    EXPECT_EQ(store->GetString("big"), big);
    {
        // Nothing of the failed transaction reached the file.
        auto other = Open();
        // This second store reads the file while the first still holds its queued changes, so it
        // sees the old 1 where the first one answers 2. It closes before the next commit.
        EXPECT_EQ(other->GetInt("before"), 1);
        EXPECT_FALSE(other->HasKey("big"));
    }

    store->SetInt("after", 3);
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingWrites());
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("before"), 2);
    EXPECT_EQ(reopened->GetInt("after"), 3);
    EXPECT_EQ(reopened->GetString("big"), big);
}

} // namespace
} // namespace rs
