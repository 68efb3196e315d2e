#include "game/stations/DestroyObject.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rs {

void DestroyObject::Start() {
    float delay = time;
    // A NaN would remove the object at once and an infinity never; neither is what anyone set.
    if (!std::isfinite(delay)) {
        Log::Warning("DestroyObject on '", name(), "': time ", delay, " is not a number of seconds; using ",
                     defaultTime);
        delay = defaultTime;
    }
    Destroy(gameObject(), delay > 0.0f ? delay : 0.0f);
}

void DestroyObject::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("time", time);
}

} // namespace rs
