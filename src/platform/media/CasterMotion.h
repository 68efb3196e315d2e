#pragma once

#include <cstdint>
#include <unordered_map>

namespace rs {

// Which shadow casters have stood still for a while, told from their pose (mesh, its version,
// transform) frame by frame. What stands still is drawn into the shadow map once and kept;
// only what moves is drawn again each frame.
class CasterMotion {
public:
    // Frames a caster's pose must hold before it counts as still: something that stops for a
    // moment (a car at a junction) is not worth moving between the layers.
    static constexpr int stillAfterFrames = 30;

    // Records `caster`'s pose for frame `frame` (a hash of what draws it) and says whether it
    // has held that pose for `stillAfterFrames` frames.
    bool Still(const void* caster, uint64_t pose, long frame);
    // Forgets casters not seen for a while (gone with their scene), so the table stays small.
    void Prune(long frame);
    std::size_t tracked() const { return tracks_.size(); }

private:
    struct Track {
        uint64_t pose = 0;
        long since = 0;   // the first frame of the pose it holds
        long seen = 0;
    };
    std::unordered_map<const void*, Track> tracks_;
};

} // namespace rs
