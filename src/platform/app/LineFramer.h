#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rs {

// Splits an automation byte stream into lines. A line longer than the cap is dropped whole, up
// to and including its newline, and reported once: its tail never passes for a command.
class LineFramer {
public:
    static constexpr std::size_t defaultMaxLineBytes = 16u << 20;
    // `tooLong` is true for the one report of a dropped line (its text is empty).
    using LineHandler = std::function<void(std::string_view line, bool tooLong)>;

    explicit LineFramer(std::size_t maxLineBytes = defaultMaxLineBytes) : maxLineBytes_(maxLineBytes) {}

    void Feed(std::string_view bytes, const LineHandler& onLine);
    // End of input: a last line without its newline still counts.
    void Finish(const LineHandler& onLine);

private:
    std::size_t maxLineBytes_;
    std::string partial_;
    bool discarding_ = false;
};

} // namespace rs
