#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>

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
        keys.push_back("Setting.Key" + std::to_string(i));
        store.SetInt(keys.back(), i);
    }
    store.Commit();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[next]));
        next = (next + 37) % keys.size();
    }
}
BENCHMARK(BM_StoreGetInt);

// One busy frame: 100 changed values of all three types, committed to a real file.
void BM_StoreCommit100Writes(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "rs-store-bench-XXXXXX").string();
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
                ++frame;
                for (int i = 0; i < 34; ++i) store->SetInt("int" + std::to_string(i), frame + i);
                for (int i = 0; i < 33; ++i) store->SetFloat("float" + std::to_string(i), frame * 0.5f + i);
                for (int i = 0; i < 33; ++i) store->SetString("string" + std::to_string(i), "value " + std::to_string(frame));
                if (!store->Commit()) state.SkipWithError("commit failed");
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StoreCommit100Writes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
