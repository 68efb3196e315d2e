#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

// Glyphs of the interface font rasterised by FreeType into one single-channel atlas texture,
// cached per code point and pixel size. The atlas lives only in the texture: each new glyph is
// kept until the next upload, then sent alone. The font is the system's DejaVu Sans, found through
// fontconfig; no font ships with the game.
class FontAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;   // atlas texture coordinates (v up)
        int width = 0, height = 0;               // bitmap pixels
        int left = 0, top = 0;                   // bearing from the pen on the baseline
        float advance = 0;                       // pixels
    };
    // The atlas is this wide and starts half as tall: the interface's text in a few sizes
    // fills about a third of the full square. It grows to the square between frames once it is
    // three quarters full (or filled up within a frame).
    static constexpr int atlasSize = 1024;
    static constexpr int firstAtlasHeight = 512;

    // `path` empty: the system's DejaVu Sans, looked up with fontconfig.
    explicit FontAtlas(std::string path = {});
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool ok() const { return face_ != nullptr; }
    const std::string& fontPath() const { return path_; }

    // Null when the glyph cannot be made (no font, or the atlas is full this frame).
    const Glyph* Get(char32_t codePoint, int pixelSize);
    // A glyph's advance in pixels without putting it in the atlas (the text layout measures
    // far more than a frame draws); negative when there is no font.
    float Advance(char32_t codePoint, int pixelSize);
    // Distance from the top of a line to its baseline at a pixel size.
    float Ascender(int pixelSize);
    // Uploads new glyphs; the GL texture id (0 without a font).
    unsigned Texture();
    // Call between frames: a full atlas is emptied here, never in the middle of a frame.
    void EndFrame();

    static int ClampPixelSize(float size);
    // The DejaVu Sans file, through fontconfig or its standard path; any thread may ask.
    static std::string FindFontFile();

private:
    bool SetSize(int pixelSize);

    void* library_ = nullptr;   // FT_Library
    void* face_ = nullptr;      // FT_Face
    std::string path_;
    int currentSize_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> advances_;
    // Glyphs placed since the last upload, each with a blank border of one texel so that
    // filtering at a glyph's edge never picks up what an emptied atlas held there before.
    struct Pending {
        int x, y, width, height;
        std::vector<uint8_t> pixels;
    };
    std::vector<Pending> pending_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int height_ = firstAtlasHeight;
    bool full_ = false;
    unsigned texture_ = 0;
    int textureHeight_ = 0;   // the texture's storage; 0 before it is made
};

} // namespace rs
