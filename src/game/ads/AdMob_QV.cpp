#include "game/ads/AdMob_QV.h"

#include "platform/core/GameObject.h"
#include "platform/core/Recorder.h"

namespace rs {

void AdMob_QV::Awake() {
    Recorder::Declare("ads");
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdMob_QV::RequestBanner() { Recorder::Record("ads", {{"event", "banner_request"}}); }

void AdMob_QV::DestroyBanner() { Recorder::Record("ads", {{"event", "banner_destroy"}}); }

} // namespace rs
