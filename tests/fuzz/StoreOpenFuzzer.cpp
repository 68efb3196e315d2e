// The settings store opening and reading a file of arbitrary bytes; the first byte chooses
// whether the rest is the store itself or its good copy beside an empty one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "rs-store-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rs::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Dir(), ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = Dir() / "settings.db";
    const bool asCopy = size > 0 && (data[0] & 1);
    {
        // As the copy, beside an empty store: the damage path that reads it.
        std::ofstream out(asCopy ? fs::path(file.string() + ".backup") : file, std::ios::binary);
        if (size > 1) out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    if (asCopy) std::ofstream(file, std::ios::binary).flush();
    {
        auto store = rs::SqliteSettingsStore::Open(file);
        for (const std::string& key : store->Keys()) store->GetString(key);
        store->SetInt("Coins", 1);
        store->Commit();
    }
    rs::Log::ClearCapture();
    return 0;
}
