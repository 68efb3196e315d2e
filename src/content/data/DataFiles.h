#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

// Where the game's shipped data files (levels.json, vehicles.json) live: next to an installed
// binary (<exe dir>/../data) first, then the source tree's data/ folder, so a build runs from
// the build tree without copying anything.
class DataFiles {
public:
    // The first existing file of that name; empty when there is none.
    static std::filesystem::path Find(std::string_view fileName);
    // The folders searched, in order.
    static std::filesystem::path InstalledDir();
    static std::filesystem::path SourceDir();

    // The whole file, or nothing (with a log line naming the file) when it cannot be read.
    // Files above maxBytes are refused: our data files are small, a huge one is a mistake.
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes = 4u << 20);
};

} // namespace rs
