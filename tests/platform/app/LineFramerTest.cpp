/*
 * Pushes chunked text through a LineFramer with a cap of 8 bytes and compares the lines it hands
 * on, in order, with a table. Each case gets a fresh framer, so no open line carries over.
 */
#include "platform/app/LineFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rs {
namespace {

// Every line the framer hands on, "<too long>" for a dropped one.
std::vector<std::string> Frame(const std::vector<std::string>& chunks, std::size_t cap) {
    LineFramer framer(cap);
    std::vector<std::string> got;
    // The view is copied into a string at once, so the result doesn't depend on how long the
    // framer keeps those bytes.
    const LineFramer::LineHandler keep = [&](std::string_view line, bool tooLong) {
        got.push_back(tooLong ? "<too long>" : std::string(line));
    };
    for (const std::string& c : chunks) framer.Feed(c, keep);
    // A last line without a newline is only known to be complete here: "a\nb" gives "b" at this
    // call.
    framer.Finish(keep);
    return got;
}

TEST(LineFramerTest, LinesOverTheCapAreDroppedWholeWithOneReport) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"split across reads", {"ab", "c\nde", "f\n"}, {"abc", "def"}},
        {"exactly at the cap", {"12345678\n"}, {"12345678"}},
        {"one over, its tail never runs", {"123456789TAIL\nnext\n"}, {"<too long>", "next"}},
        {"over the cap across many reads", {"1234", "5678", "9ab", "cdTAIL", "TAIL\nok\n"}, {"<too long>", "ok"}},
        {"two long lines in a row", {"123456789\n", "abcdefghij\nok\n"}, {"<too long>", "<too long>", "ok"}},
        {"a dropped line still open at the end", {"123456789abc"}, {"<too long>"}},
        {"last line without newline", {"a\nb"}, {"a", "b"}},
        {"empty lines pass on", {"\n\n"}, {"", ""}},
    };
    // The newline doesn't count towards the cap: "12345678\n" passes, nine characters don't.
    for (const Case& c : cases) EXPECT_EQ(Frame(c.chunks, 8), c.lines) << c.name;
}

} // namespace
} // namespace rs
