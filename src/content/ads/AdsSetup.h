#pragma once

#include "game/ads/AdLocation.h"

namespace rs {

class Adscaller_QV;
class GameObject;

// The advertising configuration of a run (ids and keys from the deployment settings, the
// banner at the bottom of the driving screen), made before the ad wrappers so they start with
// it.
void MakeAdsConfiguration();
// The scene's connectivity probe, which every interstitial caller asks first.
void EnsureConnectivityProbe();
// An interstitial caller on `panel`: showing the panel asks for an advert of that place.
Adscaller_QV* PlaceAdCaller(GameObject* panel, AdLocation location);

} // namespace rs
