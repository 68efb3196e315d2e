#include "content/data/DataFiles.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

#ifndef ROADSIDE_SOURCE_DATA_DIR
#define ROADSIDE_SOURCE_DATA_DIR ""
#endif

namespace rs {

std::filesystem::path DataFiles::InstalledDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().parent_path() / "data";
}

std::filesystem::path DataFiles::SourceDir() { return std::filesystem::path(ROADSIDE_SOURCE_DATA_DIR); }

std::filesystem::path DataFiles::Find(std::string_view fileName) {
    for (const std::filesystem::path& dir : {InstalledDir(), SourceDir()}) {
        if (dir.empty()) continue;
        std::error_code ec;
        const std::filesystem::path candidate = dir / fileName;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::optional<std::string> DataFiles::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::string name = file.filename().string();
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        Log::Error(name.empty() ? std::string("data file") : name, ": not found",
                   file.empty() ? std::string() : " at " + file.string());
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) {
        Log::Error(name, ": ", ec ? "size unreadable" : "too large (" + std::to_string(size) + " bytes)", " at ",
                   file.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        Log::Error(name, ": cannot be opened at ", file.string());
        return std::nullopt;
    }
    std::string text(std::size_t(size), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    // Which copy was used matters when an installed file and the source tree's disagree.
    Log::Info(name, ": loaded from ", file.string(), " (", text.size(), " bytes)");
    return text;
}

} // namespace rs
