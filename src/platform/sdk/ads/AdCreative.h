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
    std::shared_ptr<Texture> picture;

    // Creative `index` of the configured list (wrapping round), its picture tinted for the
    // network. Pictures are drawn once per index and network and shared.
    static AdCreative Make(AdNetwork network, int index);
    // The list: [{"headline": "...", "body": "...", "cta": "..."}]; entries that are not of
    // that shape are skipped with an error line, and an empty list keeps the built-in one.
    static void Configure(const nlohmann::json& list);
    static int count();
    // The small AdChoices mark a native advert carries.
    static std::shared_ptr<Texture> AdChoicesLogo();
    static void Reset();
};

} // namespace rs
