#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

#include <iosfwd>

namespace rs {

// Column-major 4x4 (m[column * 4 + row]) acting on column vectors: M * v, so A * B applies B
// first. The layout matches what GL-style shaders expect, so it uploads as is.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // identity by default

    constexpr Matrix4x4() = default;

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() {
        Matrix4x4 r;
        for (float& v : r.m)
            v = 0.0f;
        return r;
    }

    // Unchecked element access for hot loops; rows and columns are 0..3.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    // Checked: a bad index is logged and reads as zero / writes nothing.
    Vector4 GetColumn(int i) const {
        if (i < 0 || i > 3) {
            BadIndex("column", i);
            return Vector4::zero();
        }
        return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
    }
    void SetColumn(int i, const Vector4& v) {
        if (i < 0 || i > 3) {
            BadIndex("column", i);
            return;
        }
        m[i * 4] = v.x;
        m[i * 4 + 1] = v.y;
        m[i * 4 + 2] = v.z;
        m[i * 4 + 3] = v.w;
    }
    Vector4 GetRow(int i) const {
        if (i < 0 || i > 3) {
            BadIndex("row", i);
            return Vector4::zero();
        }
        return {m[i], m[4 + i], m[8 + i], m[12 + i]};
    }
    void SetRow(int i, const Vector4& v) {
        if (i < 0 || i > 3) {
            BadIndex("row", i);
            return;
        }
        m[i] = v.x;
        m[4 + i] = v.y;
        m[8 + i] = v.z;
        m[12 + i] = v.w;
    }

    static constexpr Matrix4x4 Translate(const Vector3& t) {
        Matrix4x4 r;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(const Vector3& s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        return r;
    }
    // Translation * rotation * scale: scales first, then rotates, then moves. The rotation is
    // normalised here so drift in a long-lived quaternion cannot sneak in shear or scale.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
        const Quaternion q = rot.normalized();
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
        r.m[1] = 2.0f * (xy + wz) * scale.x;
        r.m[2] = 2.0f * (xz - wy) * scale.x;
        r.m[3] = 0.0f;
        r.m[4] = 2.0f * (xy - wz) * scale.y;
        r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
        r.m[6] = 2.0f * (yz + wx) * scale.y;
        r.m[7] = 0.0f;
        r.m[8] = 2.0f * (xz + wy) * scale.z;
        r.m[9] = 2.0f * (yz - wx) * scale.z;
        r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
        r.m[11] = 0.0f;
        r.m[12] = pos.x;
        r.m[13] = pos.y;
        r.m[14] = pos.z;
        r.m[15] = 1.0f;
        return r;
    }
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r = zero();
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) {
                const float bkc = b.m[c * 4 + k];
                for (int row = 0; row < 4; ++row)
                    r.m[c * 4 + row] += a.m[k * 4 + row] * bkc;
            }
        return r;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    }
    friend constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    // Full projective transform with the divide by w. A w of exactly 0 (a point on the camera
    // plane of a projection) is left undivided rather than turned into infinities.
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        const Vector4 r = *this * Vector4(p, 1.0f);
        if (r.w == 0.0f || r.w == 1.0f) return r.xyz();
        const float inv = 1.0f / r.w;
        return {r.x * inv, r.y * inv, r.z * inv};
    }
    // Affine transforms only (the bottom row is assumed to be 0 0 0 1); cheaper.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Directions: no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.m[row * 4 + c] = m[c * 4 + row];
        return r;
    }
    float determinant() const;
    // General inverse. A singular (or non-finite) matrix has none; inverse() then gives identity
    // so nothing downstream turns into NaN, and TryInverse reports it.
    Matrix4x4 inverse() const;
    bool TryInverse(Matrix4x4& result) const;

private:
    static void BadIndex(const char* what, int i);
};

bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

} // namespace rs
