/*
 * Settles on one data folder, creates it and remembers its absolute form for the rest of the run.
 * A failed Prepare leaves the remembered path as it was.
 */
#include "platform/app/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

namespace rs {

std::filesystem::path DataFolder::DefaultPath() {
    // Only absolute XDG paths count, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "roadside";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "roadside";
    }
    return std::filesystem::temp_directory_path() / "roadside";
}

std::optional<std::filesystem::path> DataFolder::Prepare(const std::filesystem::path& requested) {
    std::filesystem::path folder = requested.empty() ? DefaultPath() : requested;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second test fills the same error code, so the log line below can tell a system error
    // from a path that is simply no directory.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::Error("Data folder ", folder.string(), " cannot be created: ", ec ? ec.message() : "not a directory");
        return std::nullopt;
    }
    // Made absolute so a later change of working directory cannot redirect it.
    path_ = std::filesystem::absolute(folder, ec);
    if (ec) path_ = folder;
    return path_;
}

} // namespace rs
