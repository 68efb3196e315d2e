/*
 * Enabling it schedules destruction of the whole game object, not hiding.
 */
#include "game/ads/DestroyAdsLoadPannel.h"

#include "platform/core/GameObject.h"

namespace rs {

void DestroyAdsLoadPannel::OnEnable() { Destroy(gameObject(), delay); }

} // namespace rs
