/*
 * Clamps the shared master volume; NaN must be refused first, since both range comparisons are
 * false for it.
 */
#include "platform/media/AudioListener.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rs {

void AudioListener::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioListener: volume ", volume, " ignored; keeping ", volume_);
        return;
    }
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

} // namespace rs
