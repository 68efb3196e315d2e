#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rs {

// Every file the game creates on request (screenshots, exports) goes through here. A name is a
// plain file name inside the data folder; the game's own files (the store and its companions and
// copies, the log, the analytics queue, config overrides, caches) are refused, an existing file is
// never replaced, and a symlink planted under the name is never followed.
class DataFileWriter {
public:
    // Error text for a name that may not be written; empty when it may.
    static std::string CheckName(std::string_view name);

    // Creates `name` in `folder` (the data folder when empty) holding `bytes`, flushed to disk.
    // Returns the error text, empty on success; on failure no partial file is left behind.
    static std::string Write(std::string_view name, std::string_view bytes, const std::filesystem::path& folder = {});

    // Puts `bytes` under `name` in `folder` whole or not at all: written to a temporary file
    // beside it, flushed, then renamed over the old file (a link under the name is replaced, never
    // followed). For a subsystem's own files, so reserved names are allowed; the name must still
    // be plain. Returns the error text, empty on success; on failure the old file is untouched.
    static std::string Replace(std::string_view name, std::string_view bytes, const std::filesystem::path& folder = {});

    // Names starting with `prefix` belong to a subsystem (a cache, say) and are refused from
    // then on. The built-in ones need no call.
    static void Reserve(std::string prefix);

private:
    // Creates a new file under an already checked name.
    static std::string WriteNew(std::string_view name, std::string_view bytes, const std::filesystem::path& folder);
};

} // namespace rs
