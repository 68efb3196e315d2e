#include <gtest/gtest.h>

#include "platform/media/CasterMotion.h"

namespace rs {
namespace {

constexpr long kStill = CasterMotion::stillAfterFrames;

// Holds `pose` from frame `from` to frame `to` inclusive; returns the last answer.
bool Hold(CasterMotion& motion, const void* caster, uint64_t pose, long from, long to) {
    bool still = false;
    for (long f = from; f <= to; ++f) still = motion.Still(caster, pose, f);
    return still;
}

TEST(CasterMotion, StillOnlyOnceThePoseHasHeldLongEnough) {
    CasterMotion motion;
    int box = 0;
    EXPECT_FALSE(Hold(motion, &box, 7, 0, kStill - 1));
    EXPECT_TRUE(motion.Still(&box, 7, kStill));
    // One frame in another pose and it starts over.
    EXPECT_FALSE(motion.Still(&box, 8, kStill + 1));
    EXPECT_FALSE(Hold(motion, &box, 8, kStill + 2, 2 * kStill));
    EXPECT_TRUE(motion.Still(&box, 8, 2 * kStill + 1));
}

TEST(CasterMotion, ACasterMissedForAFrameStartsOver) {
    // Out of the light's volume for a while, or a new caster at a freed address: its old pose
    // says nothing about whether it stood still in between.
    CasterMotion motion;
    int box = 0;
    ASSERT_TRUE(Hold(motion, &box, 7, 0, kStill));
    EXPECT_FALSE(motion.Still(&box, 7, kStill + 2));
    // Asked twice in one frame (two cameras), it is not a gap.
    EXPECT_FALSE(Hold(motion, &box, 7, kStill + 3, 2 * kStill + 1));
    EXPECT_TRUE(motion.Still(&box, 7, 2 * kStill + 2));
    EXPECT_TRUE(motion.Still(&box, 7, 2 * kStill + 2));
}

TEST(CasterMotion, PruneForgetsOnlyCastersNoLongerSeen) {
    CasterMotion motion;
    int kept = 0, gone = 0;
    Hold(motion, &gone, 1, 0, 5);
    Hold(motion, &kept, 2, 0, 10);
    motion.Prune(10);
    EXPECT_EQ(motion.tracked(), 1u);
    EXPECT_FALSE(motion.Still(&kept, 2, 11));   // still counting from frame 0
    EXPECT_TRUE(Hold(motion, &kept, 2, 12, kStill));
}

} // namespace
} // namespace rs
