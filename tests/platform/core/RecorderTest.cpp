/*
 * Runs the recorder's named channels through one pass: asking about unknown and declared channels,
 * draining in recording order, peeking without removing, and the cap on entries.
 */
#include <gtest/gtest.h>

#include "platform/core/Recorder.h"

namespace rs {
namespace {

TEST(Recorder, ChannelsDrainInOrderAndStayBounded) {
    // The recorder is used through static calls, so entries left by another test in the process
    // would upset these checks. The same call at the end leaves nothing behind.
    Recorder::Clear();
    EXPECT_FALSE(Recorder::Known("test.unheard"));
    Recorder::Declare("test.declared");
    EXPECT_TRUE(Recorder::Known("test.declared"));
    EXPECT_TRUE(Recorder::Drain("test.declared").empty());
    EXPECT_TRUE(Recorder::Drain("test.unheard").empty());
    EXPECT_FALSE(Recorder::Known("test.unheard")) << "draining does not create a channel";

    Recorder::Record("test.toast", {{"text", "one"}});
    Recorder::Record("test.toast", {{"text", "two"}});
    Recorder::Record("test.other", 3);
    EXPECT_EQ(Recorder::Peek("test.toast").size(), 2u);
    const auto toasts = Recorder::Drain("test.toast");
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0]["text"], "one");
    EXPECT_EQ(toasts[1]["text"], "two");
    EXPECT_TRUE(Recorder::Drain("test.toast").empty());
    EXPECT_EQ(Recorder::Peek("test.other").size(), 1u) << "channels are separate";

    // Nobody draining: only the newest entries are kept.
    for (std::size_t i = 0; i < Recorder::channelLimit + 5; ++i) Recorder::Record("test.flood", int(i));
    // Values 0 to channelLimit + 4 were recorded, five too many, so 0 to 4 are gone and 5 is the
    // oldest left.
    const auto flood = Recorder::Drain("test.flood");
    ASSERT_EQ(flood.size(), Recorder::channelLimit);
    EXPECT_EQ(flood.front(), 5);
    EXPECT_EQ(flood.back(), int(Recorder::channelLimit + 4));
    Recorder::Clear();
}

} // namespace
} // namespace rs
