/*
 * Sends each log line to stderr, an optional file and a bounded in-memory queue, all held in one
 * shared state. Each Log method here locks that state's mutex for its whole body, so none may call
 * another: std::mutex is not recursive.
 */
#include "platform/core/Log.h"

#include <fstream>
#include <iostream>

namespace rs {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> capture;
    std::ofstream file;
    bool toStderr = true;
};

LogState& State() {
    // Built on first use, which C++ makes thread-safe, so logging also works during static
    // initialization.
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::cerr << '[' << LogLevelName(level) << "] " << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << '[' << LogLevelName(level) << "] " << text << '\n';
        // Flushed per line so that text does not sit in the stream's buffer if the process dies.
        s.file.flush();
    }
    // Making room first keeps the queue at its limit: 10000 entries drop to 9999, then return to
    // 10000.
    if (s.capture.size() >= captureLimit) s.capture.pop_front();
    s.capture.push_back({level, std::string(text)});
}

bool Log::OpenFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    // close() sets failbit when no file was open; this resets it, along with earlier write errors.
    s.file.clear();
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) {
        // Goes straight to std::cerr because Log::Error would lock the mutex already held here. It
        // therefore appears even when stderr is muted, and is not captured.
        std::cerr << "[error] Cannot open log file " << file.string() << '\n';
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

std::vector<LogEntry> Log::Drain() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Moves the strings out; the clear() below then drops the emptied entries.
    std::vector<LogEntry> out(std::make_move_iterator(s.capture.begin()),
                              std::make_move_iterator(s.capture.end()));
    s.capture.clear();
    return out;
}

std::vector<LogEntry> Log::Captured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.capture.begin(), s.capture.end()};
}

void Log::ClearCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture.clear();
}

bool Log::Contains(std::string_view fragment) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (const LogEntry& e : s.capture) {
        if (e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

} // namespace rs
