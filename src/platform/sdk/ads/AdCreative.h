#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/sdk/ads/AdTypes.h"

namespace rs {

class Texture;

// What a simulated advert shows: a picture the game draws itself (nothing is downloaded) and a
// short text from the "creatives" list of the ads configuration.
struct AdCreative {
    static constexpr int pictureWidth = 320;
    static constexpr int pictureHeight = 180;

    std::string headline;
    std::string body;
    std::string callToAction;
    Color accent = Color::white();
    AdNetwork network = AdNetwork::AdMob;
    int pictureIndex = -1;   // which of the network's pictures; negative: none

    // The picture, drawn when first asked for and shared while anything shows it: a loaded
    // advert that is never shown costs no image. Null for a creative without one. Marked no
    // longer readable: once drawn in a window its pixels are freed (size and name stay).
    std::shared_ptr<Texture> Picture() const;

    // Creative `index` of the configured list (wrapping round), its picture tinted for the
    // network.
    static AdCreative Make(AdNetwork network, int index);
    // The list: [{"headline": "...", "body": "...", "cta": "..."}]; entries that are not of
    // that shape are skipped with an error line, and an empty list keeps the built-in one.
    static void Configure(const nlohmann::json& list);
    static int count();
    // The small AdChoices mark a native advert carries; no longer readable, as the pictures.
    static std::shared_ptr<Texture> AdChoicesLogo();
    static void Reset();
};

} // namespace rs
