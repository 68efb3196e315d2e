#include "platform/backend/FontAtlas.h"

#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"

namespace rs {

namespace {

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

} // namespace

// Never returns an empty path: when fontconfig has no answer either, the standard path comes back
// and the constructor logs the failed open.
std::string FontAtlas::FindFontFile() {
    // The font Debian installs where it always does: fontconfig (its whole configuration and
    // caches read and kept in memory) is asked only when it is elsewhere.
    const std::string known = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (std::filesystem::is_regular_file(known, ec)) return known;
    std::string found;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
        // Both substitutions must run before FcFontMatch, which expects a completed pattern. The
        // match is the nearest font installed, so it can be another family.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to `match`, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) found = reinterpret_cast<char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return found.empty() ? known : found;
}

FontAtlas::FontAtlas(std::string path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Error("Font: FreeType did not start; interface text is not drawn");
        return;
    }
    library_ = lib;
    path_ = path.empty() ? FindFontFile() : std::move(path);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path_.c_str(), 0, &face) != 0) {
        Log::Error("Font: cannot open '", path_, "'; interface text is not drawn");
        return;
    }
    face_ = face;
    Log::Info("Font: ", path_);
}

// The face goes before its library, because FT_Done_FreeType also destroys the faces still open.
// Once a texture exists, its GL context must be current here.
FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Rounds to whole pixels so near-equal sizes share glyphs: 14.5 gives 15, 2 gives 4, and NaN gives
// 12.
int FontAtlas::ClampPixelSize(float size) {
    if (!std::isfinite(size)) return 12;
    return std::clamp(int(std::lround(size)), 4, 200);
}

// The face holds one size at a time, so this must run before each load. Callers check `face_`
// first.
bool FontAtlas::SetSize(int pixelSize) {
    if (currentSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, FT_UInt(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

float FontAtlas::Ascender(int pixelSize) {
    if (!face_ || !SetSize(pixelSize)) return float(pixelSize) * 0.8f;
    // FreeType metrics are in 64ths of a pixel.
    return float(Face(face_)->size->metrics.ascender) / 64.0f;
}

float FontAtlas::Advance(char32_t codePoint, int pixelSize) {
    if (!face_) return -1.0f;
    // The size fills the low 16 bits and the code point sits above: 'A' (65) at 16 px gives 65 *
    // 65536 + 16 = 4259856. A negative size or one above 65535 would spill into the code point.
    const uint64_t key = (uint64_t(codePoint) << 16) | uint64_t(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    if (!SetSize(pixelSize)) return -1.0f;
    FT_Face face = Face(face_);
    // Falls back to glyph 0 as Get does, so measured and drawn widths agree.
    if (FT_Load_Char(face, FT_ULong(codePoint), FT_LOAD_DEFAULT) != 0 && FT_Load_Glyph(face, 0, FT_LOAD_DEFAULT) != 0) {
        return -1.0f;
    }
    const float advance = float(face->glyph->advance.x) / 64.0f;
    // Bounded like the atlas: a label cycling through many sizes must not grow this forever.
    if (advances_.size() > 65536) advances_.clear();
    advances_.emplace(key, advance);
    return advance;
}

const FontAtlas::Glyph* FontAtlas::Get(char32_t codePoint, int pixelSize) {
    if (!face_) return nullptr;
    const uint64_t key = (uint64_t(codePoint) << 16) | uint64_t(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_ || !SetSize(pixelSize)) return nullptr;
    FT_Face face = Face(face_);
    if (FT_Load_Char(face, FT_ULong(codePoint), FT_LOAD_RENDER) != 0) {
        // Not in the font: show the font's own missing-glyph box rather than nothing.
        if (FT_Load_Glyph(face, 0, FT_LOAD_RENDER) != 0) return nullptr;
    }
    const FT_GlyphSlot g = face->glyph;
    const int w = int(g->bitmap.width), h = int(g->bitmap.rows);
    if (penX_ + w + 1 >= atlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 >= height_) {
        full_ = true;   // emptied (or grown) at the end of the frame
        return nullptr;
    }
    // Atlas rows run bottom-up like GL's, so the bitmap's first (top) row goes highest. The
    // border lies in the gaps kept between glyphs (and the atlas's first row and column).
    Pending p{penX_ - 1, penY_ - 1, w + 2, h + 2, std::vector<uint8_t>(std::size_t(w + 2) * std::size_t(h + 2), 0)};
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = g->bitmap.buffer + std::ptrdiff_t(y) * g->bitmap.pitch;
        uint8_t* dst = p.pixels.data() + std::size_t(h - y) * std::size_t(w + 2) + 1;
        std::copy_n(src, w, dst);
    }
    pending_.push_back(std::move(p));
    Glyph glyph;
    glyph.width = w;
    glyph.height = h;
    glyph.left = g->bitmap_left;
    glyph.top = g->bitmap_top;
    glyph.advance = float(g->advance.x) / 64.0f;
    glyph.u0 = float(penX_) / atlasSize;
    glyph.u1 = float(penX_ + w) / atlasSize;
    glyph.v0 = float(penY_) / float(height_);
    glyph.v1 = float(penY_ + h) / float(height_);
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return &glyphs_.emplace(key, glyph).first->second;
}

unsigned FontAtlas::Texture() {
    if (!face_) return 0;
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (textureHeight_ != height_) {
        // Storage only: every texel a glyph quad can reach is written with its glyph.
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, height_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        textureHeight_ = height_;
    }
    if (!pending_.empty()) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const Pending& p : pending_) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RED, GL_UNSIGNED_BYTE, p.pixels.data());
        }
        pending_.clear();
        pending_.shrink_to_fit();
    }
    return texture_;
}

void FontAtlas::EndFrame() {
    // Growing starts the atlas again too: the glyphs' places are fractions of its height.
    const bool grow = height_ < atlasSize && (full_ || (penY_ + rowHeight_) * 4 > height_ * 3);
    if (!full_ && !grow) return;
    if (grow) height_ = atlasSize;
    // Text in many sizes filled the atlas: start again; this frame's labels stay as drawn.
    glyphs_.clear();
    pending_.clear();   // forgotten with their glyphs: nothing draws them again
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    full_ = false;
}

} // namespace rs
