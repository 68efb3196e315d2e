// A downloaded or cached promoted-apps list as arbitrary bytes: parsed or refused, never a crash,
// and a parsed list always counts what it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/crosspromo/CrossPromoDescriptor.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rs::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto desc = rs::CrossPromoDescriptor::Parse(text, "Fuzz: ")) {
        if (desc->AppsCount != int32_t(desc->Items.size())) std::abort();
    }
    rs::Log::ClearCapture();
    return 0;
}
