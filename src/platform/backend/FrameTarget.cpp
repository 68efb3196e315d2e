/*
 * Draws go into a framebuffer backed by colour and depth renderbuffers, and the result can be read
 * back and saved. Bind has to succeed and the frame be drawn before ReadPixels or WriteScreenshot
 * is called, as both rely on the size Bind stored. WriteScreenshot then runs the whole path: read
 * back, flip, scale, encode as PNG in memory, and hand the bytes to DataFileWriter. The GL steps
 * need the context that owns the buffers to be current.
 */
#include "platform/backend/FrameTarget.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/DataFileWriter.h"
#include "platform/core/Log.h"
#include "platform/media/Texture.h"

namespace rs {

FrameTarget::~FrameTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Sizes below 1 are raised to 1. An unchanged size reuses the buffers, and their old contents, so
// the caller clears or redraws.
bool FrameTarget::Bind(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!fbo_ || width != width_ || height != height_) {
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenRenderbuffers(1, &color_);
            glGenRenderbuffers(1, &depth_);
        }
        // A resize gives the same buffer names new storage, whose contents are undefined until
        // drawn.
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: offscreen picture ", width, "x", height, " is incomplete");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // A zero size makes valid() false, and since it never equals a requested size, the
            // next Bind tries the allocation again.
            width_ = height_ = 0;
            return false;
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

// Leaves the read framebuffer bound to 0 and does not touch the draw binding. `rgba` is unchanged
// when no valid picture exists.
bool FrameTarget::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (!valid()) return false;
    std::vector<uint8_t> raw(std::size_t(width_) * std::size_t(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads the bottom row first; files and our textures want the top row first.
    rgba.resize(raw.size());
    const std::size_t row = std::size_t(width_) * 4;
    // In a 600-row picture, output row 0 comes from raw row 599.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(rgba.data() + std::size_t(y) * row, raw.data() + std::size_t(height_ - 1 - y) * row, row);
    }
    // The picture is opaque; alpha left over from blending must not punch holes in the file.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// `src` must hold w * h * 4 bytes and all four sizes must be at least 1. An equal size returns a
// plain copy.
std::vector<uint8_t> ScalePicture(const std::vector<uint8_t>& src, int w, int h, int nw, int nh) {
    if (nw == w && nh == h) return src;
    std::vector<uint8_t> out(std::size_t(nw) * std::size_t(nh) * 4);
    // Source pixels per target pixel on each axis: above 1 shrinks, below 1 grows.
    const float sx = float(w) / float(nw), sy = float(h) / float(nh);
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            // Shrinking on either axis selects the box filter for both; an axis that grows then
            // just repeats source pixels.
            if (sx > 1.0f || sy > 1.0f) {
                // Average every source pixel the target pixel covers.
                const int x0 = int(float(x) * sx), x1 = std::max(x0 + 1, std::min(w, int(float(x + 1) * sx)));
                // Spans meet without overlap: 5 rows into 2 gives sy 2.5, so target row 0 averages
                // rows 0-1 and row 1 averages rows 2-4. The `y0 + 1` keeps a span from being
                // empty.
                const int y0 = int(float(y) * sy), y1 = std::max(y0 + 1, std::min(h, int(float(y + 1) * sy)));
                int n = 0;
                for (int yy = y0; yy < y1 && yy < h; ++yy) {
                    for (int xx = x0; xx < x1 && xx < w; ++xx, ++n) {
                        const uint8_t* p = &src[(std::size_t(yy) * std::size_t(w) + std::size_t(xx)) * 4];
                        for (int c = 0; c < 4; ++c) acc[c] += p[c];
                    }
                }
                for (float& a : acc) a /= float(std::max(n, 1));
            } else {
                // Maps pixel centres onto pixel centres. Growing 2 columns to 4 gives -0.25, 0.25,
                // 0.75 and 1.25, and the clamp turns the outer two into 0 and 1.
                const float fx = std::clamp((float(x) + 0.5f) * sx - 0.5f, 0.0f, float(w - 1));
                const float fy = std::clamp((float(y) + 0.5f) * sy - 0.5f, 0.0f, float(h - 1));
                const int ix = int(fx), iy = int(fy);
                // At the last column or row the neighbour is the pixel itself, which keeps the
                // read inside `src`.
                const int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
                const float tx = fx - float(ix), ty = fy - float(iy);
                auto at = [&](int px, int py, int c) { return float(src[(std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4 + std::size_t(c)]); };
                for (int c = 0; c < 4; ++c) {
                    const float top = at(ix, iy, c) * (1 - tx) + at(ix1, iy, c) * tx;
                    const float bottom = at(ix, iy1, c) * (1 - tx) + at(ix1, iy1, c) * tx;
                    acc[c] = top * (1 - ty) + bottom * ty;
                }
            }
            uint8_t* d = &out[(std::size_t(y) * std::size_t(nw) + std::size_t(x)) * 4];
            // The cast truncates, so adding 0.5 rounds to nearest: 127.6 becomes 128. The clamp
            // stops 255.5 from going past a byte.
            for (int c = 0; c < 4; ++c) d[c] = uint8_t(std::clamp(acc[c] + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

// The written sizes are set only on success, when `error` is also left empty.
bool WriteScreenshot(const FrameTarget& target, const std::string& name, double scale, std::string& error,
                     int* writtenWidth, int* writtenHeight) {
    // Refused before anything is drawn, so a bad name costs no read-back.
    if (error = DataFileWriter::CheckName(name); !error.empty()) return false;
    // NaN compares false against both limits, so isfinite has to catch it.
    if (!std::isfinite(scale) || scale <= 0 || scale > 8) {
        error = "scale must be a number above 0 and at most 8";
        return false;
    }
    std::vector<uint8_t> pixels;
    if (!target.ReadPixels(pixels)) {
        error = "no picture has been drawn yet";
        return false;
    }
    // Rounds to nearest, so 333 at 0.5 gives 167, and a tiny scale still leaves one pixel.
    const int w = std::max(1, int(std::lround(double(target.width()) * scale)));
    const int h = std::max(1, int(std::lround(double(target.height()) * scale)));
    // Checked before ScalePicture allocates the enlarged picture.
    if (w > Texture::maxSize || h > Texture::maxSize) {
        error = "the scaled picture would be larger than " + std::to_string(Texture::maxSize) + " pixels";
        return false;
    }
    pixels = ScalePicture(pixels, target.width(), target.height(), w, h);
    std::string png;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the string
    // through `context`. It appends because the data may come in pieces.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
    };
    // Encoding to memory first means a failed encode never reaches the data folder.
    if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4)) {
        error = "could not encode the picture";
        return false;
    }
    if (error = DataFileWriter::Write(name, png); !error.empty()) return false;
    if (writtenWidth) *writtenWidth = w;
    if (writtenHeight) *writtenHeight = h;
    return true;
}

} // namespace rs
