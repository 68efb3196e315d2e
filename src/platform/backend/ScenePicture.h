#pragma once

#include <cstdint>

namespace rs {

// A picture of the world kept in a texture of the window's size, with the scene signature it
// shows: while the world stands still (a menu over the showroom) the frame copies it rather
// than drawing the world again. With `depth` it can be drawn into directly; without, it only
// takes copies (a smoothed picture).
class ScenePicture {
public:
    explicit ScenePicture(bool depth) : withDepth_(depth) {}
    ~ScenePicture();
    ScenePicture(const ScenePicture&) = delete;
    ScenePicture& operator=(const ScenePicture&) = delete;

    // (Re)creates the buffers for a new size and binds the picture for drawing; false when the
    // driver refuses (not asked again for that size).
    bool Bind(int width, int height);
    unsigned framebuffer() const { return fbo_; }
    unsigned texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the picture shows what `signature` describes.
    bool Holds(uint64_t signature) const { return fbo_ && kept_ && signature == signature_; }
    void Keep(uint64_t signature) { kept_ = true, signature_ = signature; }
    // The picture was drawn over for another purpose: it shows nothing it can be kept for.
    void Forget() { kept_ = false; }
    // Copies the picture over framebuffer `destination` (same size) and leaves that bound.
    void CopyTo(unsigned destination) const;
    // Frees the buffers (the world is moving: the picture would not be used).
    void Release();

private:
    const bool withDepth_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
    bool kept_ = false;
    uint64_t signature_ = 0;
};

} // namespace rs
