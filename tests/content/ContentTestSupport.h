#pragma once

// The content tests' fixture: an engine per test with a quiet log, and helpers that read what
// the loaders logged.

#include <string>
#include <string_view>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Log.h"

namespace rs::test {

class ContentTest : public EngineTest {
protected:
    static std::size_t ErrorsContaining(std::string_view fragment) {
        std::size_t n = 0;
        for (const LogEntry& e : Log::Captured()) {
            n += e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos;
        }
        return n;
    }
    static std::string AllLog() {
        std::string out;
        for (const LogEntry& e : Log::Captured()) out += std::string(LogLevelName(e.level)) + ": " + e.text + "\n";
        return out;
    }
};

} // namespace rs::test
