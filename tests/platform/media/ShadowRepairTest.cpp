#include <gtest/gtest.h>

#include <limits>

#include "platform/media/ShadowRepair.h"

namespace rs {
namespace {

using Rect = ShadowRepair::Rect;

// Light space as world x and y scaled so the map's 100 texels cover -10..10 m.
Matrix4x4 Light() { return Matrix4x4::Scale({0.1f, 0.1f, 0.1f}); }

TEST(ShadowRepair, ABoxCoversItsTexelsWithOneToSpareAndIsClippedToTheMap) {
    // 2 m wide at the centre: texels 45..55, one more each side.
    const Rect r = ShadowRepair::RectOf(Bounds({0, 0, 0}, {2, 2, 2}), Light(), 100);
    EXPECT_EQ(r.x0, 44);
    EXPECT_EQ(r.x1, 56);
    EXPECT_EQ(r.y0, 44);
    EXPECT_EQ(r.y1, 56);
    // Half off the map: what is on it; wholly off, or not a number: nothing.
    const Rect edge = ShadowRepair::RectOf(Bounds({10, 0, 0}, {4, 2, 2}), Light(), 100);
    EXPECT_EQ(edge.x1, 100);
    EXPECT_FALSE(edge.empty());
    EXPECT_TRUE(ShadowRepair::RectOf(Bounds({50, 0, 0}, {2, 2, 2}), Light(), 100).empty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(ShadowRepair::RectOf(Bounds({nan, 0, 0}, {2, 2, 2}), Light(), 100).empty());
    EXPECT_TRUE(ShadowRepair::RectOf(Bounds({0, 0, 0}, {1e30f, 2, 2}), Light(), 100).x1 == 100);
    EXPECT_TRUE(ShadowRepair::RectOf(Bounds({0, 0, 0}, {2, 2, 2}), Light(), 0).empty());
}

TEST(ShadowRepair, OverlappingPatchesMergeSoNoTexelIsMendedTwice) {
    ShadowRepair repair;
    repair.Add({0, 0, 10, 10});
    repair.Add({50, 50, 60, 60});
    repair.Add({});   // an empty one is no patch
    EXPECT_EQ(repair.rects().size(), 2u);
    // Touches both: one patch over all three.
    repair.Add({8, 8, 52, 52});
    ASSERT_EQ(repair.rects().size(), 1u);
    const Rect& all = repair.rects()[0];
    EXPECT_EQ(all.x0, 0);
    EXPECT_EQ(all.y0, 0);
    EXPECT_EQ(all.x1, 60);
    EXPECT_EQ(all.y1, 60);
    // Side by side without a shared texel they stay apart.
    repair.Clear();
    repair.Add({0, 0, 10, 10});
    repair.Add({10, 0, 20, 10});
    EXPECT_EQ(repair.rects().size(), 2u);
}

} // namespace
} // namespace rs
