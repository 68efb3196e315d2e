/*
 * Stores keyframes per object path and property, and samples them into transforms. AddKey checks a
 * key, finds or creates its track through TrackFor and lets Insert place it in time order; length
 * and Evaluate both rely on that order. For playback, WrapTime turns elapsed time into clip time,
 * which Apply passes to Evaluate before writing the result to the target. Neither Evaluate nor
 * Apply wraps the time itself.
 */
#include "platform/media/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace rs {
namespace {

bool Finite(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

} // namespace

AnimationClip::AnimationClip(std::string_view name, float length, bool loop) : name_(name), loop_(loop) {
    SetLength(length);
}

// Without an explicit length the result follows the latest key over all tracks, so it grows as
// keys are added. Each track's last key is its latest because the keys are sorted.
float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float last = 0;
    for (const Track& t : tracks_) {
        if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
    }
    return last;
}

void AnimationClip::SetLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("AnimationClip '", name_, "': length ", seconds, " invalid; using the last key");
        seconds = 0;
    }
    // A length shorter than the last key is accepted. With keys at 0 and 2 and a length of 1,
    // wrapped playback gets halfway to the second key.
    length_ = seconds;
}

// Keeps one track per path and property. The returned reference lasts only until another track is
// added, since the vector may reallocate.
AnimationClip::Track& AnimationClip::TrackFor(std::string_view path, AnimatedProperty property) {
    for (Track& t : tracks_) {
        if (t.path == path && t.property == property) return t;
    }
    tracks_.push_back(Track{std::string(path), property, {}});
    return tracks_.back();
}

void AnimationClip::Insert(Track& track, float time, const Vector4& value) {
    // Finds the first key not earlier than the new one: among keys at 0, 1 and 2, a time of 1.5
    // lands before 2. An exactly equal time replaces the value, so times within a track stay
    // distinct.
    auto it = std::lower_bound(track.keys.begin(), track.keys.end(), time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != track.keys.end() && it->time == time) {
        it->value = value;
    } else {
        track.keys.insert(it, Key{time, value});
    }
}

AnimationClip& AnimationClip::AddKey(std::string_view path, AnimatedProperty property, float time,
                                     const Vector3& value) {
    const Vector4 v(value.x, value.y, value.z, 0);
    // This comes before the validity check because the quaternion overload makes its own.
    if (property == AnimatedProperty::LocalRotation) {
        // A vector for a rotation track is taken as euler angles, the way designers type them.
        return AddKey(path, time, Quaternion::Euler(value));
    }
    if (!std::isfinite(time) || time < 0 || !Finite(v)) {
        Log::Warning("AnimationClip '", name_, "': key at ", time, " on '", path, "' refused");
        return *this;
    }
    // The track is looked up only once the key is accepted, so a refused key leaves no empty track
    // behind.
    Insert(TrackFor(path, property), time, v);
    return *this;
}

AnimationClip& AnimationClip::AddKey(std::string_view path, float time, const Quaternion& rotation) {
    const Quaternion q = rotation.normalized();
    const Vector4 v(q.x, q.y, q.z, q.w);
    // Tests the normalized components, so a rotation that normalizing makes non-finite is refused
    // too.
    if (!std::isfinite(time) || time < 0 || !Finite(v)) {
        Log::Warning("AnimationClip '", name_, "': rotation key at ", time, " on '", path, "' refused");
        return *this;
    }
    Insert(TrackFor(path, AnimatedProperty::LocalRotation), time, v);
    return *this;
}

float AnimationClip::WrapTime(float time) const {
    const float len = length();
    if (!std::isfinite(time) || time < 0) return 0;
    // Guards fmod, which gives NaN for a zero divisor.
    if (len <= 0) return 0;
    // For a length of 2, time 5 becomes 1 and time 2 becomes 0, whereas a clip that does not loop
    // stays at 2.
    if (loop_) return std::fmod(time, len);
    return std::min(time, len);
}

Vector4 AnimationClip::Evaluate(const Track& track, float time) const {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave a time strictly between the first and last keys, so next is neither
    // begin nor end and prev exists.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    // With keys at 1 and 3, time 1.5 gives u = 0.25; values 10 and 20 then blend to 12.5.
    const float u = span > 0 ? (time - prev->time) / span : 1.0f;
    if (track.property == AnimatedProperty::LocalRotation) {
        const Quaternion a(prev->value.x, prev->value.y, prev->value.z, prev->value.w);
        const Quaternion b(next->value.x, next->value.y, next->value.z, next->value.w);
        const Quaternion q = Quaternion::Slerp(a, b, u);
        return {q.x, q.y, q.z, q.w};
    }
    const Vector4& a = prev->value;
    const Vector4& b = next->value;
    // Euler angles are blended here as plain numbers: 350 to 10 turns back through 340 degrees,
    // while a LocalRotation track covers the same change in 20.
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, 0};
}

void AnimationClip::Apply(const Track& track, float time, Transform& target) const {
    // Evaluate returns a default vector for an empty track; leaving first keeps that from
    // overwriting the target's own value.
    if (track.keys.empty()) return;
    const Vector4 v = Evaluate(track, time);
    switch (track.property) {
    case AnimatedProperty::LocalPosition: target.SetLocalPosition({v.x, v.y, v.z}); break;
    case AnimatedProperty::LocalEulerAngles: target.SetLocalEulerAngles({v.x, v.y, v.z}); break;
    case AnimatedProperty::LocalRotation: target.SetLocalRotation({v.x, v.y, v.z, v.w}); break;
    case AnimatedProperty::LocalScale: target.SetLocalScale({v.x, v.y, v.z}); break;
    }
}

} // namespace rs
