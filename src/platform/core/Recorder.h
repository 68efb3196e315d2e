#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rs {

// What the game reported to the outside world (analytics events, toasts, opened addresses, ads,
// sounds, haptics), kept per channel for tests and automation to drain. Bounded: a channel
// nobody drains keeps only its newest entries.
class Recorder {
public:
    static constexpr std::size_t channelLimit = 10000;

    static void Record(std::string_view channel, nlohmann::json entry);
    static std::vector<nlohmann::json> Drain(std::string_view channel);
    static std::vector<nlohmann::json> Peek(std::string_view channel);
    // Channels a subsystem owns exist (and drain empty) even before anything was recorded.
    static void Declare(std::string_view channel);
    static bool Known(std::string_view channel);
    static std::vector<std::string> Channels();
    static void Clear();
};

} // namespace rs
