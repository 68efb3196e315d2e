/*
 * Computes determinants and inverses of 4x4 matrices, and compares and prints them. The
 * determinant and the inverse both start from the same twelve 2x2 minors, so the inverse gets its
 * determinant and its adjugate from one set of products. TryInverse reports failure, which
 * inverse() turns into the identity. Elements are addressed as (row, column).
 */
#include "platform/core/Matrix4x4.h"

#include "platform/core/Log.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace rs {

namespace {

// 2x2 minors of the top two rows (s) and bottom two rows (c); the 4x4 determinant and adjugate
// are sums of their products (Laplace expansion along row pairs).
struct Minors {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, in both s and c.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors n;
    n.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return n;
}

float Determinant(const Minors& n) {
    // Each top minor is paired with the bottom minor of the other two columns, so the indices in a
    // product add up to 5. For the identity only s0 and c5 are non-zero, giving 1 * 1 = 1.
    return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

} // namespace

float Matrix4x4::determinant() const {
    return Determinant(ComputeMinors(*this));
}

bool Matrix4x4::TryInverse(Matrix4x4& result) const {
    const Minors n = ComputeMinors(*this);
    const float det = Determinant(n);
    // Negating >= also rejects a NaN determinant. Anything below the smallest normal float is
    // refused too, since 1 / det may overflow there: a scale of 1e-13 on three axes has
    // determinant 1e-39 and counts as singular.
    if (!(std::abs(det) >= std::numeric_limits<float>::min()) || !std::isfinite(det)) return false;
    const float inv = 1.0f / det;
    const Matrix4x4& a = *this;
    // Built in a local so that result stays untouched on failure and may even be the matrix being
    // inverted.
    Matrix4x4 b;
    // Each entry is a signed 3x3 cofactor built from ready-made minors: columns 0 and 1 of b use
    // c, columns 2 and 3 use s. For diag(2, 1, 1, 1), c5 is 1 and inv is 0.5, so b(0, 0) is 0.5.
    b(0, 0) = (a(1, 1) * n.c5 - a(1, 2) * n.c4 + a(1, 3) * n.c3) * inv;
    b(0, 1) = (-a(0, 1) * n.c5 + a(0, 2) * n.c4 - a(0, 3) * n.c3) * inv;
    b(0, 2) = (a(3, 1) * n.s5 - a(3, 2) * n.s4 + a(3, 3) * n.s3) * inv;
    b(0, 3) = (-a(2, 1) * n.s5 + a(2, 2) * n.s4 - a(2, 3) * n.s3) * inv;
    b(1, 0) = (-a(1, 0) * n.c5 + a(1, 2) * n.c2 - a(1, 3) * n.c1) * inv;
    b(1, 1) = (a(0, 0) * n.c5 - a(0, 2) * n.c2 + a(0, 3) * n.c1) * inv;
    b(1, 2) = (-a(3, 0) * n.s5 + a(3, 2) * n.s2 - a(3, 3) * n.s1) * inv;
    b(1, 3) = (a(2, 0) * n.s5 - a(2, 2) * n.s2 + a(2, 3) * n.s1) * inv;
    b(2, 0) = (a(1, 0) * n.c4 - a(1, 1) * n.c2 + a(1, 3) * n.c0) * inv;
    b(2, 1) = (-a(0, 0) * n.c4 + a(0, 1) * n.c2 - a(0, 3) * n.c0) * inv;
    b(2, 2) = (a(3, 0) * n.s4 - a(3, 1) * n.s2 + a(3, 3) * n.s0) * inv;
    b(2, 3) = (-a(2, 0) * n.s4 + a(2, 1) * n.s2 - a(2, 3) * n.s0) * inv;
    b(3, 0) = (-a(1, 0) * n.c3 + a(1, 1) * n.c1 - a(1, 2) * n.c0) * inv;
    b(3, 1) = (a(0, 0) * n.c3 - a(0, 1) * n.c1 + a(0, 2) * n.c0) * inv;
    b(3, 2) = (-a(3, 0) * n.s3 + a(3, 1) * n.s1 - a(3, 2) * n.s0) * inv;
    b(3, 3) = (a(2, 0) * n.s3 - a(2, 1) * n.s1 + a(2, 2) * n.s0) * inv;
    // A nearly singular matrix can still overflow an entry.
    for (float v : b.m)
        if (!std::isfinite(v)) return false;
    result = b;
    return true;
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    // The identity can also be a genuine result, so a caller that must detect failure needs
    // TryInverse.
    return TryInverse(r) ? r : identity();
}

void Matrix4x4::BadIndex(const char* what, int i) {
    Log::Error("Matrix4x4 ", what, " index ", i, " is out of range");
}

// eps is an absolute bound per element, not scaled by magnitude, and a difference of exactly eps
// still passes.
bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > eps) return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    out << '[';
    for (int row = 0; row < 4; ++row) {
        if (row) out << "; ";
        // Reads through the (row, column) accessor, so the identity prints as [1 0 0 0; 0 1 0 0; 0
        // 0 1 0; 0 0 0 1] whatever the order inside m.
        out << m(row, 0) << ' ' << m(row, 1) << ' ' << m(row, 2) << ' ' << m(row, 3);
    }
    return out << ']';
}

} // namespace rs
