/*
 * Checks the engine's vectors, quaternions, matrices, colours and scalar helpers against known
 * numbers and against each other. The rotation tests fix the conventions, namely axis directions,
 * the order of angles and the order of products, and later tests build on them by using
 * Quaternion::Euler for their expected values. Many other cases feed in degenerate input such as
 * zero vectors, singular matrices, NaN or empty ranges, and expect a defined, finite result.
 * Floating-point results are mostly compared through EXPECT_APPROX with a tolerance, while exact
 * comparison is kept for clamped, exact or fallback values.
 */
#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace rs {
namespace {

// Both values are streamed on failure, which evaluates the arguments a second time, so they should
// have no side effects. An expected value needs its type name, as in Vector3(0, 0.6f, 0.8f),
// because the preprocessor would split bare braces at the commas.
#define EXPECT_APPROX(a, b, eps)                                                                   \
    EXPECT_TRUE(ApproxEqual((a), (b), (eps))) << "  got " << (a) << "\n  want " << (b)

// False for NaN as well as for either infinity in any component.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// ---------------------------------------------------------------- rotation conventions

struct EulerCase {
    // Angles in degrees. Rotating input by Euler(euler) must give expected.
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(Quaternion, EulerFollowsEngineConventions) {
    // For {90, 90, 0}, pitch first takes forward to down, and yaw then leaves down alone. Yaw
    // first would give right, which pitch cannot move. For {90, 0, 90}, roll lifts right to up,
    // and pitch then tips up to forward.
    const EulerCase cases[] = {
        // Positive pitch tips forward down; negative pitch looks up.
        {{30, 0, 0}, Vector3::forward(), {0, -0.5f, 0.8660254f}},
        {{-30, 0, 0}, {0, 0, 10}, {0, 5, 8.660254f}},
        // Positive yaw turns forward to the right; positive roll lifts right to up.
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // Order z, then x, then y: each case gives a different answer under any other order.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.euler << " * " << c.input);
        EXPECT_APPROX(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-5f);
    }
}

TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    // The product applies its rightmost factor first, so roll about forward is followed by pitch
    // about right and then yaw about up.
    const Quaternion composed = Quaternion::AngleAxis(-70, Vector3::up()) *
                                Quaternion::AngleAxis(25, Vector3::right()) *
                                Quaternion::AngleAxis(130, Vector3::forward());
    EXPECT_APPROX(Quaternion::Euler(25, -70, 130), composed, 1e-6f);
    // a * b applies b first.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_APPROX((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward()), 1e-6f);
    // Pitch turns forward to down, which yaw leaves in place. With the factors applied the other
    // way round the result would be right.
    EXPECT_APPROX((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-6f);
}

TEST(Quaternion, EulerAnglesRoundTripsCanonicalAngles) {
    // Each pitch here is below 90 or above 270, where a rotation has one set of angles in range,
    // so the angles themselves can be compared and not just the rotation.
    const Vector3 cases[] = {
        {0, 0, 0},       {30, 0, 0},   {0, 45, 0},     {0, 0, 60},     {10, 20, 30},
        {330, 200, 100}, {80, 359, 1}, {275, 10, 350}, {45, 180, 270}, {89.5f, 30, 40},
    };
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e);
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // DeltaAngle compares around the circle, so 359.9999 in place of 0 is an error of
            // 0.0001 and not of 360.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 2e-3f) << "axis " << i;
        }
    }
}

TEST(Quaternion, EulerAnglesGivesTheSameRotationEverywhere) {
    // Outside the canonical range (and at gimbal lock) the angles differ but the rotation must
    // not; -1e-5 checks that a hair below zero does not come back as 360.
    const Vector3 cases[] = {{90, 0, 0},      {90, 40, 25},   {-90, 10, 70},
                             {270, 0, 300},   {120, 0, 0},    {-10, -20, -30},
                             {179, 181, 359}, {0, -1e-5f, 0}, {89.99f, 12, 34}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e);
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Rebuilds a rotation from the returned angles and measures how far it lies from the first
        // one, in degrees.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.02f) << "back " << back;
    }
}

TEST(Quaternion, EqualityTreatsNegatedQuaternionAsSameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four components leaves the rotation as it was, so equality cannot compare
    // component by component. The next line makes sure that a difference of 1 degree is still
    // seen.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));
}

// ---------------------------------------------------------------- look / from-to

TEST(Quaternion, LookRotationAimsForwardAndKeepsUpUp) {
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::forward()) == Quaternion::identity());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::right()) == Quaternion::Euler(0, 90, 0));
    // Looking down-forward is a positive pitch.
    EXPECT_TRUE(Quaternion::LookRotation({0, -1, 1}) == Quaternion::Euler(45, 0, 0));

    // A direction with no special symmetry, so the result is checked by what it must do: aim along
    // dir, keep right level and keep up on the upper side.
    const Vector3 dir(3, -2, -5);
    const Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_APPROX(q * Vector3::forward(), dir.normalized(), 1e-5f);
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f); // no roll
    EXPECT_GT((q * Vector3::up()).y, 0.0f);

    // A custom up rolls the result.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::left());
    EXPECT_APPROX(rolled * Vector3::up(), Vector3::left(), 1e-5f);
}

TEST(Quaternion, LookRotationDegenerateInputsStayFinite) {
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Forward lies along the up vector here, so their cross product is zero and gives no right
    // axis. The last entry is short but not zero and must still be aimed at.
    const Vector3 dirs[] = {{0, 5, 0}, {0, -2, 0}, {0, 1e-3f, 0}};
    for (const Vector3& d : dirs) {
        SCOPED_TRACE(testing::Message() << "forward " << d);
        const Quaternion q = Quaternion::LookRotation(d, Vector3::up());
        // Stops at a broken result, since the check after it would add nothing once a component is
        // NaN.
        ASSERT_TRUE(Finite(q)) << q;
        EXPECT_APPROX(q * Vector3::forward(), d.normalized(), 1e-5f);
    }
    // Straight up is a -90 pitch (the shortest turn from forward), so the result's up is back.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::up()) == Quaternion::Euler(-90, 0, 0));
    // Zero up: same fallback, still aims correctly.
    const Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::zero());
    ASSERT_TRUE(Finite(q));
    EXPECT_APPROX(q * Vector3::forward(), Vector3(1, 0, 1).normalized(), 1e-5f);
}

TEST(Quaternion, FromToRotationHandlesOppositeAndZero) {
    // The opposite pairs have a zero cross product and so no natural axis; any half turn about a
    // perpendicular is right, which is why the loop checks where the vector lands and not the
    // quaternion. The last pair needs no turn at all.
    const Vector3 pairs[][2] = {{{1, 2, 3}, {-4, 0, 1}},
                                {Vector3::forward(), Vector3::back()},
                                {Vector3::right(), Vector3::left()},
                                {{0, 3, 0}, {0, 3, 0}}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << p[0] << " -> " << p[1]);
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        ASSERT_TRUE(Finite(q));
        // Lengths are taken out first, because a rotation cannot turn a vector of one length into
        // one of another.
        EXPECT_APPROX(q * p[0].normalized(), p[1].normalized(), 1e-5f);
    }
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()) ==
                Quaternion::identity());
}

// ---------------------------------------------------------------- interpolation

TEST(Quaternion, SlerpEndpointsMidpointAndShortestPath) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0) == a);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 1) == b);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 7) == b); // clamped
    // Without clamping, t = 2 carries on at the same rate to twice the 90 degree turn.
    EXPECT_TRUE(Quaternion::SlerpUnclamped(a, b, 2) == Quaternion::Euler(0, 180, 0));
    // -b is the same rotation; the blend must not take the long way round through 225 degrees.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(Quaternion::Slerp(a, negB, 0.5f) == Quaternion::Euler(0, 45, 0));
    // Halfway between two rotations the straight blend meets the arc, so Lerp can be held to the
    // same 45 degrees.
    EXPECT_TRUE(Quaternion::Lerp(a, negB, 0.5f) == Quaternion::Euler(0, 45, 0));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimit) {
    const Quaternion from = Quaternion::Euler(0, 0, 0);
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(from, to, 30);
    // A 30 degree step out of 90 must leave 60, which checks both the size of the step and its
    // direction.
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 200) == to); // no overshoot
    // No angle is left between the two, so a step computed as limit divided by angle would divide
    // by zero here.
    EXPECT_TRUE(Quaternion::RotateTowards(to, to, 5) == to);
}

TEST(Quaternion, AngleAndAngleAxisAgree) {
    // The cosine of so small an angle rounds to 1 in float, and an acos of it would give 0 instead
    // of 0.01.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 10.01f, 0)),
                0.01f, 1e-3f);
    float angle = -1;
    Vector3 axis;
    // The axis has length 2 and must come back as a unit vector, with the angle unaffected by that
    // length.
    Quaternion::AngleAxis(70, Vector3(0, 2, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-4f);
    EXPECT_APPROX(axis, Vector3::up(), 1e-6f);
    // The identity has no axis of its own, so the test asks for a finite one and leaves its
    // direction open. The angle still holds 70 from the call above, so reading 0 proves it was
    // written.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Finite(axis));
    EXPECT_TRUE(Quaternion::Inverse(Quaternion::Euler(10, 20, 30)) *
                    Quaternion::Euler(10, 20, 30) ==
                Quaternion::identity());
}

// ---------------------------------------------------------------- matrices

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    const Matrix4x4 m = Matrix4x4::TRS({3, -7, 12}, Quaternion::Euler(20, -135, 60), {2, 0.5f, 3});
    // Checked from both sides, as matrix products do not commute.
    EXPECT_APPROX(m * m.inverse(), Matrix4x4::identity(), 1e-5f);
    EXPECT_APPROX(m.inverse() * m, Matrix4x4::identity(), 1e-5f);

    // A projective (non-affine) matrix goes through the general path.
    Matrix4x4 p;
    // Storage is by column, so entries 3, 7, 11 and 15 form the bottom row: 0.7, 0.3, 1 and 0.5.
    // An affine matrix would have 0, 0, 0 and 1 there.
    const float values[16] = {1.2f, -0.5f, 0.3f,  0.7f, 0.2f,  2.1f, -0.4f, 0.3f,
                              0.4f, 0.1f,  1.01f, 1,    -0.6f, 0.8f, -0.2f, 0.5f};
    for (int i = 0; i < 16; ++i)
        p.m[i] = values[i];
    EXPECT_APPROX(p * p.inverse(), Matrix4x4::identity(), 1e-5f);
}

TEST(Matrix4x4, SingularInverseIsIdentityWithoutNaN) {
    Matrix4x4 result;
    // A scale of 0 on y flattens space, so no inverse exists. TryInverse reports that, while
    // inverse() falls back to the identity.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_FALSE(flat.TryInverse(result));
    EXPECT_EQ(flat.inverse(), Matrix4x4::identity());
    EXPECT_EQ(Matrix4x4::zero().inverse(), Matrix4x4::identity());
    Matrix4x4 nan;
    // A NaN determinant does not compare equal to 0, so a plain test for zero would let this
    // matrix through.
    nan.m[5] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(nan.inverse(), Matrix4x4::identity());
}

TEST(Matrix4x4, MultiplyPointMatchesScaleRotateTranslate) {
    const Vector3 pos(3, -7, 12), scale(2, 0.5f, 3);
    const Quaternion rot = Quaternion::Euler(20, -135, 60);
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p(1.5f, -2, 4);
    // Scaling comes first, then rotation, then translation. Here the scaled point is (3, -1, 12)
    // before it is turned and moved.
    const Vector3 expected = pos + rot * Vector3::Scale(scale, p);
    EXPECT_APPROX(m.MultiplyPoint(p), expected, 1e-4f);
    EXPECT_APPROX(m.MultiplyPoint3x4(p), expected, 1e-4f);
    // A direction is scaled and turned but not moved, so pos is missing from the expected value.
    EXPECT_APPROX(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-4f);
    EXPECT_APPROX(Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale), m,
                  1e-5f);
    // Column-major: translation lives in column 3.
    EXPECT_APPROX(m.GetColumn(3), Vector4(pos, 1), 0.0f);
    EXPECT_EQ(m.transpose().GetRow(3), m.GetColumn(3));
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
    Matrix4x4 m;
    m.SetRow(3, {0, 0, 0.5f, 0}); // w = z / 2
    // The row gives w = 0.5 * 8 = 4, and (2, 4, 8) / 4 = (0.5, 1, 2).
    EXPECT_APPROX(m.MultiplyPoint({2, 4, 8}), Vector3(0.5f, 1, 2), 1e-6f);
    EXPECT_TRUE(Finite(m.MultiplyPoint({1, 1, 0}))); // w = 0 stays finite
}

TEST(Matrix4x4, BadColumnIndexIsLoggedAndHarmless) {
    // The errors below are expected, so they are kept off stderr. Printing is switched back on at
    // the end for the tests that follow, and the non-fatal EXPECT checks in between do not return
    // early.
    Log::SetStderr(false);
    Log::ClearCapture();
    Matrix4x4 m;
    m.SetColumn(4, {9, 9, 9, 9});
    // A new matrix is the identity, and the write to column 4 must leave it that way.
    EXPECT_EQ(m, Matrix4x4::identity());
    EXPECT_EQ(m.GetColumn(-1), Vector4::zero());
    Vector3 v(1, 2, 3);
    // The write to index 3 must not reach x, y or z, and reading a bad index gives 0.
    v[3] = 42;
    EXPECT_EQ(v, Vector3(1, 2, 3));
    EXPECT_EQ(v[7], 0.0f);
    EXPECT_TRUE(Log::Contains("out of range"));
    Log::ClearCapture();
    Log::SetStderr(true);
}

// ---------------------------------------------------------------- vectors

TEST(Vector3, DirectionHelpersOnEdgeInputs) {
    // A vector this short has no reliable direction, so it becomes zero instead of being blown up
    // to unit length.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Small angles survive (acos of a dot rounded to 1 would give 0).
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057296f, 1e-5f);
    // The sign follows the rotation convention above: forward to right about up is a positive yaw,
    // and swapping the two vectors turns it negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f,
                1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f,
                1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 10), Vector3(0, 3, 4)); // no overshoot
    // The target is 5 away, so a step of 1 covers a fifth of each component: 3 / 5 = 0.6 and 4 / 5
    // = 0.8.
    EXPECT_APPROX(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 1), Vector3(0, 0.6f, 0.8f), 1e-6f);
    EXPECT_APPROX(Vector3::ClampMagnitude({0, 3, 4}, 1), Vector3(0, 0.6f, 0.8f), 1e-6f);
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
}

// ---------------------------------------------------------------- colours

TEST(Color32, RoundTripsEveryByteAndClampsOutOfRange) {
    // The counter is an int because a uint8_t is at most 255 and would wrap to 0, so the loop
    // would not end.
    for (int i = 0; i <= 255; ++i) {
        const auto b = std::uint8_t(i);
        const Color32 c(b, b, b, b);
        ASSERT_EQ(Color32(c.ToColor()), c) << i;
    }
    const Color wild(-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    // Below 0 gives 0, above 1 gives 255, NaN gives 0, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color32(wild), Color32(0, 255, 0, 128));
    // 0.2 * 255 = 51, and the alpha that was left out counts as fully opaque.
    EXPECT_EQ(Color32(Color(Mathf::Infinity, -Mathf::Infinity, 0.2f)), Color32(255, 0, 51, 255));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 2), Color32(255, 255, 255, 255));
    // The channels run in both directions: 0 to 255 gives 127.5 and so 128, 10 to 20 gives 15, and
    // 200 to 100 gives 150.
    EXPECT_EQ(Color32::Lerp({0, 10, 200, 255}, {255, 20, 100, 255}, 0.5f),
              Color32(128, 15, 150, 255));
}

TEST(Color, HsvRoundTripsAndWrapsHue) {
    // Gray and black have no hue, and black has no brightness to divide by either; their hue must
    // still land in [0, 1) and convert back.
    const Color cases[] = {Color::red(),  Color::yellow(),  Color(0.2f, 0.4f, 0.9f),
                           Color::gray(), Color::magenta(), Color::black()};
    for (const Color& c : cases) {
        SCOPED_TRACE(testing::Message() << c);
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        EXPECT_APPROX(Color::HSVToRGB(h, s, v), c, 1e-5f);
    }
    EXPECT_APPROX(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::green(), 1e-5f);
    // Hue repeats every whole turn, so -2/3 is the same as 1/3, which is green.
    EXPECT_APPROX(Color::HSVToRGB(-2.0f / 3.0f, 1, 1), Color::green(), 1e-5f);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
}

// ---------------------------------------------------------------- scalars

TEST(Mathf, DeltaAngleWrapsToShortestSignedDifference) {
    // Results lie above -180 and go up to 180, so a half turn is positive in either direction. For
    // 725 to 0, 725 is two turns and 5 degrees, which leaves -5.
    const float cases[][3] = {{10, 350, -20},  {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
                              {725, 0, -5},    {-725, 0, 5},  {90, 90, 0},   {0, 540, 180},
                              {1080, 1081, 1}, {179, -179, 2}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c[0], c[1]), c[2], 1e-4f) << c[0] << " -> " << c[1];
    // Halfway along the 20 degrees from 350 to 10 is 360; the result is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // With 30 allowed and 20 to go, the target is returned as given, 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -1, 5), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(4, 4, 0), 4.0f);
}

TEST(Mathf, RoundingIsHalfToEvenAndSaturates) {
    // Exact halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The
    // values just beside 2.5 show that other fractions go to the nearest integer.
    const float cases[][2] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},    {-0.5f, 0},  {-1.5f, -2},
                              {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-3.7f, -4}, {7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c[0]), int(c[1])) << c[0];
        EXPECT_EQ(Mathf::Round(c[0]), c[1]) << c[0];
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    // Out-of-range float-to-int casts are undefined; these must saturate instead.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-Mathf::Infinity), std::numeric_limits<int>::min());
    // NaN has no nearest limit to saturate to, so it becomes 0.
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, DegenerateRangesGiveNumbersNotNaN) {
    // The range is empty, so the usual division by b - a would be by zero; both calls give 0
    // wherever the value lies.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0.0f);
    // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
    // The result stays in [0, 3) for negative input, where fmod alone would give -1.
    EXPECT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    // The value climbs to 3 and then comes back down, so 4 lands on 2.
    EXPECT_EQ(Mathf::PingPong(4, 3), 2.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f); // mixed float/int picks the float overload
    EXPECT_EQ(Mathf::Clamp(-4, 0, 3), 0);
    // Zero counts as positive, so the sign is not 0 here.
    EXPECT_EQ(Mathf::Sign(0), 1.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootOrNaN) {
    float value = 0, velocity = 0;
    for (int i = 0; i < 200; ++i) {
        // The velocity is passed by reference and carries the motion from frame to frame, so it
        // has to be the same variable throughout. 200 frames at 1/60 s are about 3.3 s, some
        // eleven times the smoothing time of 0.3 s, enough to settle at 10.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << "frame " << i;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // A paused (or bogus negative) frame moves nothing.
    for (float dt : {0.0f, -0.1f}) {
        velocity = 5;
        // The value stays at 2, and the velocity keeps its 5 so that the motion can go on after
        // the pause.
        EXPECT_EQ(Mathf::SmoothDamp(2, 10, velocity, 0.3f, Mathf::Infinity, dt), 2.0f) << dt;
        EXPECT_EQ(velocity, 5.0f);
    }
    // maxSpeed caps the step.
    velocity = 0;
    float capped = 0;
    for (int i = 0; i < 60; ++i)
        capped = Mathf::SmoothDamp(capped, 100, velocity, 0.1f, 2, 1.0f / 60.0f);
    // 60 frames make one second, so a limit of 2 units a second allows a total of 2 on the way to
    // 100; the small margin is for rounding.
    EXPECT_LE(capped, 2.0f + 1e-3f);
}

} // namespace
} // namespace rs
