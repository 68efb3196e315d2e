/*
 * Finds the data folder from the path of the running binary and reads files from it. Dir asks the
 * system for that path and DirFor turns it into the folder; Find looks up a name there, and Read
 * loads a file after checking its kind and size. A failure comes back as an empty path or an empty
 * optional.
 */
#include "content/data/DataFiles.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace rs {

std::filesystem::path DataFiles::DirFor(const std::filesystem::path& executable) {
    if (executable.empty()) return {};
    // Drops the binary's name and its folder: /opt/game/bin/roadside gives
    // /opt/game/share/roadside.
    return executable.parent_path().parent_path() / "share" / "roadside";
}

std::filesystem::path DataFiles::Dir() {
    std::error_code ec;
    // Linux only: /proc/self/exe links to the running binary. Elsewhere the read sets `ec` and the
    // result is empty.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return DirFor(exe);
}

std::string DataFiles::Where() {
    const std::filesystem::path dir = Dir();
    return dir.empty() ? std::string("the game's data folder (the binary's own path is unreadable)") : dir.string();
}

std::filesystem::path DataFiles::Find(std::string_view fileName) {
    const std::filesystem::path dir = Dir();
    if (dir.empty()) return {};
    std::error_code ec;
    const std::filesystem::path candidate = dir / fileName;
    // With `ec` passed, a path that cannot be examined counts as not there instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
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
    // Checked before the buffer is allocated. The default limit is 4 * 1024 * 1024 = 4194304
    // bytes, and a file of exactly that size still passes.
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
    // If the file shrank after it was measured, this cuts off the zero bytes that were not
    // overwritten.
    text.resize(std::size_t(in.gcount()));
    // Which file was used matters when a build tree and an install disagree.
    Log::Info(name, ": loaded from ", file.string(), " (", text.size(), " bytes)");
    return text;
}

} // namespace rs
