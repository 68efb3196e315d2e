#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

// The files a linked GL program is kept in between runs, so a start does not compile what the
// last one already did (on a software rasteriser the compile is a good part of the first
// picture's wait). The driver's own bytes are wrapped with a length and a checksum: a file that
// was cut short or damaged is never handed to the driver.
namespace ProgramBinaryFile {

// $XDG_CACHE_HOME/roadside/programs (when absolute), else ~/.cache/roadside/programs; empty when
// neither is known (nothing is kept then).
std::filesystem::path DefaultFolder();

// A file name for the program built from `parts` (its sources, the driver's name and version):
// any change to one of them is another file.
std::string NameFor(std::initializer_list<std::string_view> parts);

// The file's bytes for the driver's binary in `format`; Decode takes exactly such bytes back and
// refuses anything else (another layout, a cut, a flipped byte).
std::string Encode(uint32_t format, std::string_view payload);
bool Decode(std::string_view bytes, uint32_t& format, std::string& payload);

// Whole-file read (nothing for a missing, unreadable or oversized file) and a write that
// readers never see half done (a new file renamed into place); false when it could not be kept.
std::optional<std::string> Read(const std::filesystem::path& file);
bool Write(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);

// Keeps the folder from growing with every change of a shader: only the `keep` most recently
// written programs stay, and temporary files a killed start left behind go.
void Prune(const std::filesystem::path& folder, std::size_t keep);

inline constexpr std::size_t maxBytes = 16u << 20;
inline constexpr std::size_t keptPrograms = 64;

} // namespace ProgramBinaryFile

} // namespace rs
