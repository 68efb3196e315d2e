#pragma once

namespace rs {

// The multisampled picture the world is drawn into when anti-aliasing is on, resolved into the
// scene picture afterwards. Drawing offscreen rather than asking the window for a
// multisampled buffer lets the quality setting change the sample count while the game runs.
class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // (Re)creates the buffers when the size or sample count changed and binds the target for
    // drawing. False (nothing bound) when `samples` is below 2 or the driver refuses: the
    // caller then draws straight into its own target.
    bool Bind(int width, int height, int samples);
    // Averages the samples into framebuffer `destination` (0 is the window) and binds it.
    void Resolve(unsigned destination);
    int samples() const { return samples_; }

private:
    void Release();

    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    int maxSamples_ = -1;
    bool failed_ = false;   // the driver refused this size and count: not asked again every frame
};

} // namespace rs
