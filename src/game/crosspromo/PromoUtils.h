#pragma once

#include <filesystem>
#include <memory>

#include "game/crosspromo/CrossPromoFiles.h"

namespace rs {

// The file utilities of one handler class (SelfCrossPromoUtils, GameLink2Utils, ...), as static
// calls bound to that class's names.
template <const CrossPromoVariant& V> class PromoUtils {
public:
    static std::filesystem::path GetSettingsFilePath() { return CrossPromoFiles(V).GetSettingsFilePath(); }
    static bool ConfigFileExists() { return CrossPromoFiles(V).ConfigFileExists(); }
    static std::filesystem::path GetImagePath(int index) { return CrossPromoFiles(V).GetImagePath(index); }
    static std::shared_ptr<Texture> LoadPNG(const std::filesystem::path& filePath) {
        return CrossPromoFiles::LoadPNG(filePath);
    }
    static std::shared_ptr<Sprite> SpriteFromTex2d(const std::shared_ptr<Texture>& texture) {
        return CrossPromoFiles::SpriteFromTex2d(texture);
    }
    static std::shared_ptr<Sprite> GetSprite(int index) { return CrossPromoFiles(V).GetSprite(index); }
};

} // namespace rs
