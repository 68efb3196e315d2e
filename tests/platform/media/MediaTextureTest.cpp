/*
 * Checks Texture and Sprite against small PNGs assembled in memory: decoding, loading from disk,
 * pixel access, release of the pixels after an upload, and clamping of sprite rectangles. MakePng
 * builds the image from chunks, and Chunk frames each one with a length and a checksum. The tests
 * judge failures by what Log captured, so the fixture empties the capture before each test, and a
 * test that provokes errors in stages empties it again between them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/media/Sprite.h"
#include "platform/media/Texture.h"

namespace rs::test {
namespace {

// A real PNG built byte by byte: RGBA8, no filtering, the image data in one stored (uncompressed)
// deflate block, so the test needs no encoder.
uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
    // Inverting on entry as well as on exit lets a finished checksum be passed back in as crc to
    // continue over more data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the bit about to be shifted out is set and zero
        // otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the most significant byte first, as PNG wants its integers: 100000 (0x000186A0) becomes
// 00 01 86 A0.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    // The length counts the body alone, while the checksum below covers the type and the body;
    // that is why the two are joined in typed first. The type must have at least four characters.
    Be32(png, uint32_t(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    Be32(png, Crc32(typed.data(), typed.size()));
}

std::vector<uint8_t> MakePng(uint32_t width, uint32_t height, const std::vector<Color32>& pixels) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});   // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", ihdr);

    std::vector<uint8_t> raw;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The pixel count is not checked against width times height. Four pixels at width 2 give
        // two rows of 1 + 8 bytes, 18 in all; at width 100000 the same four give one filter byte
        // and 17 bytes.
        if (i % width == 0) raw.push_back(0);   // filter type None per row
        raw.insert(raw.end(), {pixels[i].r, pixels[i].g, pixels[i].b, pixels[i].a});
    }
    std::vector<uint8_t> z = {0x78, 0x01, 0x01};   // zlib header, final stored block
    // A stored block holds its length in 16 bits, so raw must stay below 65536 bytes. The length
    // goes in low byte first, followed by its complement: 18 is written as 12 00 ED FF.
    const uint16_t len = uint16_t(raw.size());
    z.insert(z.end(), {uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(uint16_t(~len) >> 8)});
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 over the uncompressed bytes, which ends a zlib stream. Unlike the block length
    // above, it is stored high byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

// Four different colours, so a flipped row, a swapped column or a swapped channel shows up; the
// last one's alpha of 128 shows that alpha is kept.
const std::vector<Color32> quad = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};

class MediaTexture : public ::testing::Test {
protected:
    MediaTexture() {
        Log::SetStderr(false);
        Log::ClearCapture();
    }
    ~MediaTexture() override { Log::SetStderr(true); }
    // Only entries at Error level count; a warning with the same text does not satisfy the check.
    static bool ErrorLogged(const std::string& fragment) {
        for (const LogEntry& e : Log::Captured()) {
            if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(MediaTexture, DecodesARealPngTopRowFirst) {
    const auto png = MakePng(2, 2, quad);
    auto tex = Texture::Decode(png, "quad.png");
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->width(), 2);
    ASSERT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->GetPixel(0, 0), quad[0]);
    EXPECT_EQ(tex->GetPixel(1, 0), quad[1]);
    EXPECT_EQ(tex->GetPixel(0, 1), quad[2]);
    EXPECT_EQ(tex->GetPixel(1, 1), quad[3]);
    EXPECT_EQ(tex->bytes().size(), 16u);
    // Byte 15 is the alpha of the fourth pixel: three whole pixels of four bytes, then offset 3.
    EXPECT_EQ(tex->bytes()[4 * 3 + 3], 128) << "bytes are packed RGBA";
    EXPECT_TRUE(tex->dirty());
    EXPECT_EQ(tex->name, "quad.png");
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(MediaTexture, UndecodableBytesGiveAnEmptyTextureAndAnError) {
    const auto png = MakePng(2, 2, quad);
    // Claims 100000 x 100000 but carries the 2x2 data: must be refused before any allocation.
    auto huge = MakePng(100000, 100000, quad);
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 1, 2, 3};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The whole 2x2 file is 86 bytes. Half of it ends two bytes into the image data, and dropping
    // 20 bytes removes the 12-byte IEND chunk together with the IDAT checksum and the Adler-32
    // before it.
    const Case cases[] = {
        {"empty.png", {}},
        {"garbage.png", garbage},
        {"signature-only.png", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"half.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
        {"no-end.png", std::vector<uint8_t>(png.begin(), png.end() - 20)},
        {"huge.png", huge},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        auto tex = Texture::Decode(c.bytes, c.name);
        ASSERT_NE(tex, nullptr) << c.name;
        EXPECT_EQ(tex->width(), 0) << c.name;
        EXPECT_EQ(tex->height(), 0) << c.name;
        EXPECT_TRUE(tex->empty()) << c.name;
        EXPECT_TRUE(tex->pixels().empty()) << c.name;
        EXPECT_TRUE(ErrorLogged(c.name)) << c.name;
    }
}

TEST_F(MediaTexture, LoadFileReadsPngsAndSurvivesMissingFiles) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("rs_media_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "quad.png";
    {
        // The inner block closes the stream, so all bytes are on file before LoadFile opens it.
        const auto png = MakePng(2, 2, quad);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    auto tex = Texture::LoadFile(file);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->GetPixel(1, 1), quad[3]);

    auto missing = Texture::LoadFile(dir / "missing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->empty());
    EXPECT_TRUE(ErrorLogged("missing.png"));

    // Without this the error for missing.png would satisfy the check on the folder below.
    Log::ClearCapture();
    auto folder = Texture::LoadFile(dir);   // a directory is not an image
    EXPECT_TRUE(folder->empty());
    EXPECT_FALSE(Log::Captured().empty());
    std::filesystem::remove_all(dir);
}

TEST_F(MediaTexture, PixelAccessIsBoundsCheckedAndVersioned) {
    Texture tex(3, 2, Color32(1, 2, 3, 4));
    EXPECT_EQ(tex.pixels().size(), 6u);
    // Clears the dirty flag, so that the check after SetPixel shows the write setting it again.
    tex.MarkUploaded();
    const uint64_t v0 = tex.version();

    EXPECT_TRUE(tex.SetPixel(2, 1, Color32(9, 9, 9, 9)));
    EXPECT_EQ(tex.GetPixel(2, 1), Color32(9, 9, 9, 9));
    EXPECT_TRUE(tex.dirty());
    EXPECT_GT(tex.version(), v0);

    tex.MarkUploaded();
    const uint64_t v1 = tex.version();
    // Each pair would go wrong in its own way with an unchecked index of y * 3 + x: (3, 0) lands
    // on pixel (0, 1), (0, 2) is one past the end, and the last pair gives 2^32, which wraps to 0
    // in 32 bits.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {1 << 30, 1 << 30}}) {
        EXPECT_FALSE(tex.SetPixel(x, y, Color32(7, 7, 7, 7)));
        EXPECT_EQ(tex.GetPixel(x, y), Color32(0, 0, 0, 0));
    }
    EXPECT_EQ(tex.version(), v1) << "refused writes change nothing";
    EXPECT_FALSE(tex.dirty());

    tex.Fill(Color32(5, 5, 5, 5));
    EXPECT_EQ(tex.GetPixel(0, 0), Color32(5, 5, 5, 5));
    EXPECT_EQ(tex.GetPixel(2, 1), Color32(5, 5, 5, 5));
    // A 3x2 texture takes six colours; five are refused.
    EXPECT_FALSE(tex.SetPixels(std::vector<Color32>(5)));

    Log::ClearCapture();
    Texture tooBig(Texture::maxSize + 1, 4);
    Texture negative(-3, 4);
    EXPECT_TRUE(tooBig.empty());
    EXPECT_TRUE(negative.empty());
    EXPECT_TRUE(ErrorLogged("out of range"));
}

TEST_F(MediaTexture, AMarkedTextureGivesItsPixelsBackAtUploadButKeepsItsSize) {
    auto marked = std::make_shared<Texture>(4, 2, Color32(1, 2, 3, 4));
    Texture plain(4, 2, Color32(1, 2, 3, 4));
    // The mark alone frees nothing; the pixels go in the MarkUploaded call that follows. The
    // unmarked texture goes through the same upload as a control.
    marked->MarkNoLongerReadable();
    EXPECT_TRUE(marked->isReadable()) << "nothing goes before an upload (headless runs never upload)";
    EXPECT_EQ(marked->GetPixel(3, 1), Color32(1, 2, 3, 4));

    const uint64_t version = marked->version();
    marked->MarkUploaded();
    plain.MarkUploaded();
    EXPECT_TRUE(plain.isReadable());
    EXPECT_EQ(plain.pixels().size(), 8u);
    EXPECT_TRUE(plain.SetPixel(0, 0, Color32(9, 9, 9, 9)));

    ASSERT_FALSE(marked->isReadable());
    EXPECT_EQ(marked->width(), 4);
    EXPECT_EQ(marked->height(), 2);
    EXPECT_FALSE(marked->empty()) << "still drawn: the renderer has it";
    EXPECT_EQ(marked->version(), version);
    EXPECT_FALSE(marked->dirty());

    Log::ClearCapture();
    // Capacity rather than size: the memory itself must be given back, not just the element count
    // set to zero.
    EXPECT_EQ(marked->pixels().capacity(), 0u);
    EXPECT_TRUE(marked->bytes().empty());
    EXPECT_EQ(marked->GetPixel(0, 0), Color32(0, 0, 0, 0));
    EXPECT_FALSE(marked->SetPixel(0, 0, Color32(9, 9, 9, 9)));
    // Eight colours fit 4x2 exactly, so the refusal comes from the released pixels and not from a
    // wrong count.
    const std::vector<Color32> eight(8, Color32(7, 7, 7, 7));
    EXPECT_FALSE(marked->SetPixels(eight));
    EXPECT_FALSE(marked->Resize(2, 2));
    marked->Fill(Color32(5, 5, 5, 5));
    EXPECT_EQ(marked->version(), version) << "edits of a freed texture are refused";
    EXPECT_EQ(marked->width(), 4);
    // The capture was emptied before the reads and edits above, so this one entry stands for all
    // of them together.
    ASSERT_EQ(Log::Captured().size(), 1u) << "one error for the texture, not one per pixel";
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);

    // A sprite made over it afterwards still sees the whole picture.
    const Sprite sprite(marked);
    EXPECT_EQ(sprite.rect().width, 4.0f);
    EXPECT_EQ(sprite.rect().height, 2.0f);
}

TEST_F(MediaTexture, SpriteClampsItsRectPivotAndScale) {
    auto tex = std::make_shared<Texture>(64, 32);
    Sprite fine(tex, Rect(16, 0, 16, 16), {0.5f, 0.0f}, 32.0f);
    EXPECT_EQ(fine.rect(), Rect(16, 0, 16, 16));
    // 16 pixels at 32 pixels per unit make 0.5 units. The uv rectangle divides by the texture's
    // size: 16/64 = 0.25 across and 16/32 = 0.5 down.
    EXPECT_EQ(fine.size(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(fine.uvRect(), Rect(0.25f, 0.0f, 0.25f, 0.5f));
    EXPECT_TRUE(Log::Captured().empty());

    // The rectangle is cut, not shifted: x runs from -10 to 190 and becomes 0 to 64, y runs from
    // 20 to 70 and becomes 20 to 32, hence height 12. A scale of 0 falls back to 100, and the
    // three corrections leave at least three log entries.
    Sprite bad(tex, Rect(-10, 20, 200, 50), {2.0f, -1.0f}, 0.0f);
    EXPECT_EQ(bad.rect(), Rect(0, 20, 64, 12));
    EXPECT_EQ(bad.pivot(), Vector2(1.0f, 0.0f));
    EXPECT_EQ(bad.pixelsPerUnit(), 100.0f);
    EXPECT_GE(Log::Captured().size(), 3u);

    // With no texture there is no size to clamp to or divide by, so both rectangles come back as
    // default ones.
    Sprite none(nullptr, Rect(0, 0, 10, 10));
    EXPECT_EQ(none.rect(), Rect());
    EXPECT_EQ(none.uvRect(), Rect());
}

} // namespace
} // namespace rs::test
