#include "platform/media/CasterMotion.h"

namespace rs {

bool CasterMotion::Still(const void* caster, uint64_t pose, long frame) {
    auto [it, added] = tracks_.try_emplace(caster);
    Track& t = it->second;
    // A caster not seen last frame may be a new one at a freed address: it starts over.
    if (added || t.pose != pose || t.seen < frame - 1) {
        t.pose = pose;
        t.since = frame;
    }
    t.seen = frame;
    return frame - t.since >= stillAfterFrames;
}

void CasterMotion::Prune(long frame) {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen < frame - 1) it = tracks_.erase(it);
        else ++it;
    }
}

} // namespace rs
