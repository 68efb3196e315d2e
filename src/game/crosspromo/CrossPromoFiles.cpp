/*
 * Turns a promo variant and a list index into paths in the data folder, and reads, writes, deletes
 * and decodes the files there. Reading the descriptor checks its size before loading it, and both
 * writes hand the whole content to DataFileWriter::Replace and return its error text. An icon goes
 * from path to Texture to Sprite, and a null or empty texture on the way ends as a null sprite.
 */
#include "game/crosspromo/CrossPromoFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/AppServices.h"
#include "platform/core/DataFileWriter.h"
#include "platform/media/Sprite.h"
#include "platform/media/Texture.h"

namespace rs {

namespace {

constexpr float kPixelsPerUnit = 40.0f;

std::filesystem::path DataFolder() { return std::filesystem::path(AppServices::persistentDataPath()); }

} // namespace

// With the prefix "MoreAppIcon_", index 3 gives "MoreAppIcon_3.png". Icons belong to a position in
// the list, not to an app, so a reordered list gives the same file name to another app.
std::string CrossPromoFiles::ImageName(int index) const {
    return std::string(variant_.iconPrefix) + std::to_string(index) + ".png";
}

std::filesystem::path CrossPromoFiles::GetSettingsFilePath() const { return DataFolder() / std::string(variant_.cacheFile); }

bool CrossPromoFiles::ConfigFileExists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(GetSettingsFilePath(), ec);
}

std::filesystem::path CrossPromoFiles::GetImagePath(int index) const { return DataFolder() / ImageName(index); }

bool CrossPromoFiles::ImageExists(int index) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(GetImagePath(index), ec);
}

std::optional<std::string> CrossPromoFiles::ReadConfig(std::string& error) const {
    const std::filesystem::path file = GetSettingsFilePath();
    std::error_code ec;
    // Asking for the size first makes a missing file end here with a reason, and keeps an
    // oversized one from being loaded into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    // The limit is 4 << 20 = 4194304 bytes; a file of exactly that size still passes.
    if (size > maxFileBytes) {
        error = file.string() + " is " + std::to_string(size) + " bytes, more than a descriptor may be";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return text;
}

std::string CrossPromoFiles::WriteConfig(std::string_view text) const {
    return DataFileWriter::Replace(variant_.cacheFile, text, DataFolder());
}

std::string CrossPromoFiles::WriteImage(int index, std::string_view bytes) const {
    return DataFileWriter::Replace(ImageName(index), bytes, DataFolder());
}

void CrossPromoFiles::DeleteImage(int index) const {
    std::error_code ec;
    // The error code is dropped, so deleting an icon that was never saved does nothing.
    std::filesystem::remove(GetImagePath(index), ec);
}

std::shared_ptr<Texture> CrossPromoFiles::LoadPNG(const std::filesystem::path& filePath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec)) return nullptr;
    return Texture::LoadFile(filePath);
}

std::shared_ptr<Sprite> CrossPromoFiles::SpriteFromTex2d(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->empty()) return nullptr;
    // The filter mode is set on the copy, so the caller's texture keeps its own. An 80 by 80 pixel
    // icon becomes 2 by 2 units.
    auto copy = std::make_shared<Texture>(*texture);
    copy->filterMode = FilterMode::Bilinear;   // icons are scaled to their frame
    return Sprite::Create(copy, Rect(0.0f, 0.0f, float(copy->width()), float(copy->height())), {0.5f, 0.5f},
                          kPixelsPerUnit);
}

std::shared_ptr<Sprite> CrossPromoFiles::GetSprite(int index) const { return SpriteFromTex2d(LoadPNG(GetImagePath(index))); }

void CrossPromoFiles::ReserveNames() const {
    DataFileWriter::Reserve(std::string(variant_.cacheFile));
    DataFileWriter::Reserve(std::string(variant_.iconPrefix));
}

} // namespace rs
