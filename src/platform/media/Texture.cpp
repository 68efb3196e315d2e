/*
 * Decodes images into RGBA8 pixels held in memory, edits them, and gives them up after upload when
 * asked to. LoadFile reads a whole file and passes its bytes to Decode, which fills a new texture
 * or returns an empty one after logging why. Edits that succeed end in Touch, which raises the
 * version and sets the dirty flag so the renderer knows to upload again. MarkUploaded closes that
 * cycle and, for a marked texture, frees the pixels for good; from then on the readable flag
 * guards access to them.
 */
#include "platform/media/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "platform/core/Log.h"

namespace rs {

// Decode also relies on this: it copies four-byte stb pixels straight over the Color32 array.
static_assert(sizeof(Color32) == 4, "textures hand their pixels to the GPU as packed RGBA8");

namespace {
// Textures ship as small files; anything this big is not one of ours.
constexpr std::uintmax_t maxFileBytes = 256u * 1024u * 1024u;
} // namespace

bool Texture::ValidSize(int width, int height) {
    // Zero passes, as an empty texture is legal. The upper limit keeps the largest image at 8192 x
    // 8192 = 67,108,864 pixels, or 256 MiB.
    return width >= 0 && height >= 0 && width <= maxSize && height <= maxSize;
}

void Texture::ReportUnreadable() const {
    if (reported_) return;
    reported_ = true;
    Log::Error("Texture '", name, "': its pixels were freed after upload (marked no longer readable); read as clear");
}

bool Texture::CheckReadable(const char* what) const {
    if (readable_) return true;
    // The flag is shared with ReportUnreadable, so one refused edit also silences later read
    // errors. The edit is still refused, only without a log line.
    if (reported_) return false;
    reported_ = true;
    Log::Error("Texture '", name, "': ", what, " refused, its pixels were freed after upload (marked no longer readable)");
    return false;
}

void Texture::MarkUploaded() {
    // Cleared before the early return, so textures that keep their pixels become clean too.
    dirty_ = false;
    if (!freeOnUpload_ || !readable_) return;
    std::vector<Color32>().swap(pixels_);   // swapped out: clear() would keep the capacity
    readable_ = false;
}

Texture::Texture(int width, int height, Color32 fill) {
    if (!ValidSize(width, height)) {
        Log::Error("Texture size ", width, "x", height, " is out of range (0..", maxSize, "); texture left empty");
        return;
    }
    Resize(width, height, fill);
}

bool Texture::Resize(int width, int height, Color32 fill) {
    if (!CheckReadable("Resize")) return false;
    if (!ValidSize(width, height)) {
        Log::Error("Texture '", name, "': size ", width, "x", height, " is out of range (0..", maxSize, ")");
        return false;
    }
    // A size such as 0x5 is stored as 0x0, so both dimensions agree that there are no pixels.
    if (width == 0 || height == 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(std::size_t(width) * std::size_t(height), fill);
    Touch();
    return true;
}

Color32 Texture::GetPixel(int x, int y) const {
    // This must come before the bounds check: a freed texture keeps its width and height, so valid
    // coordinates would index an empty vector.
    if (!readable_) {
        ReportUnreadable();
        return Color32(0, 0, 0, 0);
    }
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        Log::Warning("Texture '", name, "': GetPixel(", x, ", ", y, ") is outside ", width_, "x", height_);
        return Color32(0, 0, 0, 0);
    }
    // Rows are stored one after another: in a texture 10 wide, (3, 2) is element 2 * 10 + 3 = 23.
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

bool Texture::SetPixel(int x, int y, Color32 color) {
    if (!CheckReadable("SetPixel")) return false;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        Log::Warning("Texture '", name, "': SetPixel(", x, ", ", y, ") is outside ", width_, "x", height_);
        return false;
    }
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = color;
    Touch();
    return true;
}

void Texture::Fill(Color32 color) {
    if (!CheckReadable("Fill")) return;
    std::fill(pixels_.begin(), pixels_.end(), color);
    Touch();
}

bool Texture::SetPixels(std::span<const Color32> pixels) {
    if (!CheckReadable("SetPixels")) return false;
    // An empty span matches an empty texture, so that call succeeds and still raises the version.
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture '", name, "': SetPixels got ", pixels.size(), " pixels for ", width_, "x", height_);
        return false;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    Touch();
    return true;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string_view nameForLog) {
    auto texture = std::make_shared<Texture>();
    texture->name = std::string(nameForLog);
    if (bytes.empty()) {
        Log::Error("Texture '", nameForLog, "': no data to decode");
        return texture;
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > std::size_t(INT_MAX)) {
        Log::Error("Texture '", nameForLog, "': ", bytes.size(), " bytes is too big to decode");
        return texture;
    }
    const int length = int(bytes.size());
    // Read the header first so a file claiming huge dimensions is refused before stb allocates.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        Log::Error("Texture '", nameForLog, "': not a readable image (", stbi_failure_reason(), ")");
        return texture;
    }
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        Log::Error("Texture '", nameForLog, "': ", w, "x", h, " is beyond the ", maxSize, "x", maxSize, " limit");
        return texture;
    }
    // The final 4 makes stb expand every image to RGBA; `channels` still receives the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture '", nameForLog, "': decoding failed (", stbi_failure_reason(), ")");
        return texture;
    }
    // The load wrote w and h again, so they are checked again before they size the copy. The stb
    // buffer has to be freed on this path too.
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        stbi_image_free(data);
        Log::Error("Texture '", nameForLog, "': decoded size ", w, "x", h, " is out of range");
        return texture;
    }
    texture->width_ = w;
    texture->height_ = h;
    texture->pixels_.resize(std::size_t(w) * std::size_t(h));
    std::memcpy(texture->pixels_.data(), data, texture->pixels_.size() * sizeof(Color32));
    stbi_image_free(data);
    // A decoded texture leaves here at version 1, while a failed one stays at 0.
    texture->Touch();
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& path) {
    const std::string label = path.string();
    std::error_code ec;
    // The error_code overload reports a missing file through `ec` instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Error("Texture '", label, "': cannot read the file (", ec.message(), ")");
        auto empty = std::make_shared<Texture>();
        empty->name = label;
        return empty;
    }
    if (size > maxFileBytes) {
        Log::Error("Texture '", label, "': file of ", size, " bytes is too big");
        auto empty = std::make_shared<Texture>();
        empty->name = label;
        return empty;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A read that comes up short sets the stream's fail state, so a file that shrank since it was
    // measured gives an empty texture, not a partly filled buffer.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        Log::Error("Texture '", label, "': cannot read the file");
        auto empty = std::make_shared<Texture>();
        empty->name = label;
        return empty;
    }
    return Decode(bytes, label);
}

} // namespace rs
