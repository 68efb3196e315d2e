#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log: every line goes to stderr (unless muted), to the log file in the data
// folder once one is opened, and to an in-memory capture that tests and automation drain.
// Safe to call from worker threads.
class Log {
public:
    template <class... Args> static void Info(const Args&... args) { Write(LogLevel::Info, Concat(args...)); }
    template <class... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
    template <class... Args> static void Error(const Args&... args) { Write(LogLevel::Error, Concat(args...)); }

    static void Write(LogLevel level, std::string_view text);

    // Opens (appending) the log file; failures are reported on stderr and the file sink stays off.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();
    static void SetStderr(bool enabled);

    // The capture keeps the newest lines only, so a long run that nobody drains stays bounded.
    static std::vector<LogEntry> Drain();
    static std::vector<LogEntry> Captured();
    static void ClearCapture();
    static bool Contains(std::string_view fragment);
    static constexpr std::size_t captureLimit = 10000;

private:
    template <class... Args> static std::string Concat(const Args&... args) {
        if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::string_view> && ...)) {
            return std::string(std::string_view(args...));
        } else {
            std::ostringstream out;
            (out << ... << args);
            return out.str();
        }
    }
};

} // namespace rs
