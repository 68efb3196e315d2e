#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/crosspromo/CrossPromoVariant.h"

namespace rs {

class Sprite;
class Texture;

// A promo handler's files in the data folder: the cached descriptor and one icon per list index.
// Names come from the variant and the index alone, never from downloaded text. Writes replace a
// file whole or not at all, so a killed run never leaves half a cache.
class CrossPromoFiles {
public:
    // The biggest cache or icon read back; the network layer caps downloads at the same size.
    static constexpr std::uintmax_t maxFileBytes = std::uintmax_t(4) << 20;

    explicit CrossPromoFiles(const CrossPromoVariant& variant) : variant_(variant) {}

    std::filesystem::path GetSettingsFilePath() const;
    bool ConfigFileExists() const;
    std::filesystem::path GetImagePath(int index) const;
    bool ImageExists(int index) const;

    // The cached descriptor's text; nothing (with the reason in `error`) when it cannot be read.
    std::optional<std::string> ReadConfig(std::string& error) const;
    // Error texts; empty on success.
    std::string WriteConfig(std::string_view text) const;
    std::string WriteImage(int index, std::string_view bytes) const;
    void DeleteImage(int index) const;

    // The decoded file; null when it does not exist, an empty texture when it does not decode.
    static std::shared_ptr<Texture> LoadPNG(const std::filesystem::path& filePath);
    // A sprite over a copy of the whole texture, pivot in the middle, 40 pixels a unit; null for
    // a missing or empty texture.
    static std::shared_ptr<Sprite> SpriteFromTex2d(const std::shared_ptr<Texture>& texture);
    std::shared_ptr<Sprite> GetSprite(int index) const;

    // Keeps screenshots and other requested files off this variant's names.
    void ReserveNames() const;

private:
    std::string ImageName(int index) const;

    const CrossPromoVariant& variant_;
};

} // namespace rs
