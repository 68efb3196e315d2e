/*
 * Measures what the settings store costs a game: reading a value, committing a frame of 100
 * changes and committing a single change, with a hand-written SQLite transaction as the baseline
 * for the last. The file-backed benchmarks each work in their own temporary directory and time
 * only the loop over state. Their database must be closed before the directory is removed, which
 * is why the stores live in an inner block.
 */
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads are served from the in-memory copy whatever the backend, so the memory store measures them.
void BM_StoreGetInt(benchmark::State& state) {
    rs::MemorySettingsStore store;
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) {
        // Keys are built up front so that string formatting stays out of the read timing.
        keys.push_back("Setting.Key" + std::to_string(i));
        store.SetInt(keys.back(), i);
    }
    store.Commit();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[next]));
        // 37 shares no factor with 1000, so every key is read once per 1000 iterations, in
        // scattered order: 0, 37, ... 999, then 36.
        next = (next + 37) % keys.size();
    }
}
BENCHMARK(BM_StoreGetInt);

// One busy frame: 100 changed values of all three types, committed to a real file.
void BM_StoreCommit100Writes(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "rs-store-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern then holds the
    // real name.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temp dir");
        return;
    }
    const fs::path dir = pattern;
    {
        auto store = rs::SqliteSettingsStore::Open(dir / "settings.db");
        if (!store->persistent()) {
            state.SkipWithError("store is not persistent");
        } else {
            int frame = 0;
            for (auto _ : state) {
                // Moves every value on, so each of the 34 + 33 + 33 writes differs from the
                // previous frame's.
                ++frame;
                for (int i = 0; i < 34; ++i) store->SetInt("int" + std::to_string(i), frame + i);
                for (int i = 0; i < 33; ++i) store->SetFloat("float" + std::to_string(i), frame * 0.5f + i);
                for (int i = 0; i < 33; ++i) store->SetString("string" + std::to_string(i), "value " + std::to_string(frame));
                if (!store->Commit()) state.SkipWithError("commit failed");
            }
        }
    }
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing.
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StoreCommit100Writes)->Unit(benchmark::kMillisecond);

// What durability costs a frame that wrote: the store's commit of one changed value (WAL,
// synchronous=FULL: one fsync of the log) against the same transaction with synchronous=NORMAL,
// which skips it. The difference is the fsync per writing frame.
fs::path BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "rs-store-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

void BM_StoreCommitOneWriteFull(benchmark::State& state) {
    const fs::path dir = BenchDir();
    {
        auto store = rs::SqliteSettingsStore::Open(dir / "settings.db");
        int frame = 0;
        for (auto _ : state) {
            // Counts 1, 2, 3, so each commit has a real change to write.
            store->SetInt("Coins", ++frame);
            if (!store->Commit()) state.SkipWithError("commit failed");
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StoreCommitOneWriteFull)->Unit(benchmark::kMicrosecond);

void BM_SqliteCommitOneWriteNormal(benchmark::State& state) {
    const fs::path dir = BenchDir();
    sqlite3* db = nullptr;
    sqlite3_open((dir / "settings.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value, sum INTEGER) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // The one parameter fills both value and sum: frame 5 stores ('Coins', 0, 5, 5). The primary
    // key keeps the table at one row, and preparing here keeps SQL parsing of the upsert out of
    // the loop.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES('Coins', 0, ?1, ?1)", -1, &upsert, nullptr);
    int frame = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(upsert, 1, ++frame);
        sqlite3_step(upsert);
        // A stepped statement must be reset before the next iteration can bind to it again.
        sqlite3_reset(upsert);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
    }
    // Finalized first, because sqlite3_close refuses to close a connection that still has
    // statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_SqliteCommitOneWriteNormal)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
