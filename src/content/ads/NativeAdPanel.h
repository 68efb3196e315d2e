#pragma once

namespace rs {

class Native_AdsController;
class Transform;

// A native-ad panel at the left of `parent`: picture, headline, body, install button, the
// AdChoices mark and the "Ad" badge, filled by the returned controller whenever its holder
// object is shown (the holder starts shown, so the first advert is asked for at once).
Native_AdsController* BuildNativeAdPanel(Transform* parent);

} // namespace rs
