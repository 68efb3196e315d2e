// Automation input as arbitrary bytes, framed into lines and handled as commands.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/app/AutomationServer.h"
#include "platform/app/LineFramer.h"
#include "platform/core/Log.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rs::MemorySettingsStore store;
    static rs::AutomationServer server([] {}, 1.0f / 60);
    static const bool ready = [] {
        rs::Log::SetStderr(false);
        rs::Prefs::Use(&store);
        return true;
    }();
    (void)ready;
    // A small cap, so the fuzzer reaches the overlong-line path too.
    rs::LineFramer framer(4096);
    const rs::LineFramer::LineHandler handle = [](std::string_view line, bool tooLong) {
        if (!tooLong) server.HandleLine(line);
    };
    framer.Feed(std::string_view(reinterpret_cast<const char*>(data), size), handle);
    framer.Finish(handle);
    rs::Log::ClearCapture();
    return 0;
}
