#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color32.h"

namespace rs {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// An RGBA8 image kept on the CPU. The renderer uploads it when version() moved past what it last
// saw (or while dirty()), so every change goes through a method that bumps the version.
// Row 0 is the top row, as image files store it.
//
// A picture only ever drawn (interface art, advert pictures) can be marked no longer
// readable: once the renderer has uploaded it, its pixels are freed (as an engine's "apply and
// make no longer readable"). Size, name, filtering and version stay. After that GetPixel and
// pixels() log an error (once) and read clear/empty, and every edit (SetPixel, Fill, SetPixels,
// Resize) is refused with an error. Headless runs upload nothing, so they free nothing.
// Textures something reads back (stickers, paint canvases) must not be marked.
class Texture {
public:
    // Bigger than any texture the game ships; a file claiming more is broken or hostile.
    static constexpr int maxSize = 8192;

    Texture() = default;
    // Sizes outside 0..maxSize are refused (logged) and give an empty texture.
    Texture(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    // Decodes PNG/JPEG/TGA/BMP bytes. Anything that does not decode gives an empty (0x0)
    // texture and an error line naming `nameForLog`; never null.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string_view nameForLog);
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& path);

    std::string name;
    FilterMode filterMode = FilterMode::Point;   // crisp texels suit the low-poly look
    WrapMode wrapMode = WrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Out-of-range coordinates are logged; GetPixel then reads clear, SetPixel writes nothing.
    Color32 GetPixel(int x, int y) const;
    bool SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);
    // Replaces every pixel; the count must be width * height.
    bool SetPixels(std::span<const Color32> pixels);
    // Drops the contents; false (and nothing changes) for a size out of range.
    bool Resize(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    const std::vector<Color32>& pixels() const {
        if (!readable_) ReportUnreadable();
        return pixels_;
    }
    // Tightly packed RGBA bytes, row 0 first: what an upload wants.
    std::span<const uint8_t> bytes() const {
        const std::vector<Color32>& p = pixels();
        return {reinterpret_cast<const uint8_t*>(p.data()), p.size() * sizeof(Color32)};
    }

    uint64_t version() const { return version_; }
    bool dirty() const { return dirty_; }
    // The renderer has its copy of this version: frees the pixels of a marked texture.
    void MarkUploaded();

    // Asks for the pixels to go at the next upload.
    void MarkNoLongerReadable() { freeOnUpload_ = true; }
    bool isReadable() const { return readable_; }
    bool markedNoLongerReadable() const { return freeOnUpload_; }

private:
    static bool ValidSize(int width, int height);
    void ReportUnreadable() const;
    bool CheckReadable(const char* what) const;
    void Touch() {
        ++version_;
        dirty_ = true;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    uint64_t version_ = 0;
    bool dirty_ = true;
    bool readable_ = true;
    bool freeOnUpload_ = false;
    mutable bool reported_ = false;   // one error per freed texture, not one per pixel or frame
};

} // namespace rs
