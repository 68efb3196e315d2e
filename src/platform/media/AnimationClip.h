#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace rs {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale };

// A keyframed animation of transforms below an animated object: each track drives one property
// of the object found at `path` ("" is the animated object itself, "Arm/Hose" a descendant).
// Values between keys are interpolated linearly (quaternions by the short way round); before
// the first key and after the last the end values hold.
class AnimationClip {
public:
    struct Key {
        float time = 0;
        Vector4 value;   // xyz for vectors and euler angles, xyzw for quaternions
    };
    struct Track {
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        std::vector<Key> keys;   // sorted by time
    };

    // A length of 0 means "up to the last key".
    explicit AnimationClip(std::string_view name, float length = 0, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const;
    void SetLength(float seconds);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Adds (or replaces, at the same time) a key; non-finite times or values are refused with a
    // warning. Returns *this so a clip reads as a list of keys.
    AnimationClip& AddKey(std::string_view path, AnimatedProperty property, float time, const Vector3& value);
    AnimationClip& AddKey(std::string_view path, float time, const Quaternion& rotation);
    const std::vector<Track>& tracks() const { return tracks_; }

    // Clip-local time for a time since the clip started: wraps for a looping clip, else clamps.
    float WrapTime(float time) const;
    // The value of a track at clip-local time (no wrapping).
    Vector4 Evaluate(const Track& track, float time) const;
    // Writes one track's value at clip-local time into a transform.
    void Apply(const Track& track, float time, Transform& target) const;

private:
    Track& TrackFor(std::string_view path, AnimatedProperty property);
    void Insert(Track& track, float time, const Vector4& value);

    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<Track> tracks_;
};

} // namespace rs
