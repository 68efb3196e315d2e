#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

// Where the game's shipped data files (levels.json, vehicles.json) live: <prefix>/share/roadside
// beside the <prefix>/bin the binary runs from, so a moved install still finds them. A build tree
// has the same layout (share/roadside there is a link to the source tree's data/), so nothing
// is copied and no source path is compiled in.
class DataFiles {
public:
    // That file in Dir(); empty when it is not there.
    static std::filesystem::path Find(std::string_view fileName);
    // The folder searched; empty when the binary's own path cannot be read.
    static std::filesystem::path Dir();
    // Dir() worked out from a binary's path.
    static std::filesystem::path DirFor(const std::filesystem::path& executable);
    // Dir() for a log line.
    static std::string Where();

    // The whole file, or nothing (with a log line naming the file) when it cannot be read.
    // Files above maxBytes are refused: our data files are small, a huge one is a mistake.
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes = 4u << 20);
};

} // namespace rs
