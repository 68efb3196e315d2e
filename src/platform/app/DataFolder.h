#pragma once

#include <filesystem>
#include <optional>

namespace rs {

// The persistent data folder: the settings store, the log, caches. $XDG_DATA_HOME/roadside, or
// ~/.local/share/roadside, unless the command line names one.
class DataFolder {
public:
    // Resolves and creates the folder; nullopt (with an error line) when it cannot be made.
    static std::optional<std::filesystem::path> Prepare(const std::filesystem::path& requested);
    static std::filesystem::path DefaultPath();
    // The folder in use for this run (set by Prepare).
    static const std::filesystem::path& path() { return path_; }

private:
    static inline std::filesystem::path path_;
};

} // namespace rs
