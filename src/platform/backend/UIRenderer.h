#pragma once

#include <climits>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend/FontAtlas.h"
#include "platform/backend/GlProgram.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/ScreenRect.h"

namespace rs {

class GameObject;
class GpuCache;
class Image;
class Sprite;
class Text;
class UIRect;

// The interface over the 3D view: every root canvas from the bottom-most up, each in its draw
// order. Images (sprite or plain colour, with fills), labels through the glyph atlas, the
// default looks of sliders and drop-downs, button tints, and scroll areas clipped with scissor.
class UIRenderer {
public:
    // Turns an Image's sprite name into a sprite; null draws the plain colour.
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(std::string_view name)>;
    static void SetSpriteResolver(SpriteResolver resolver);

    // `fontPath` empty: found with fontconfig here.
    UIRenderer(bool gles, GpuCache& cache, std::string fontPath = {});
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool ok() const { return ok_; }
    const FontAtlas& font() const { return font_; }
    FontAtlas& font() { return font_; }
    // Draws into the bound framebuffer, `width` x `height` screen pixels.
    // Canvases sorted below `lowestOrder` are not drawn (they are covered whole).
    void Draw(int width, int height, int lowestOrder = INT_MIN);
    // Has the driver compile the interface's program in the states it draws with.
    void WarmUp();

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Batch {
        unsigned texture;
        bool alphaOnly;
        bool clipped;
        ScreenRect clip;
        int first, count;
    };
    void DrawObject(GameObject& object, UIRect& rect, const Color& tint, bool clipped, const ScreenRect& clip);
    void DrawImage(Image& image, const ScreenRect& r, const Color& tint, float scale);
    void RoundedQuad(const ScreenRect& r, const Color& c, float radius);
    void DrawText(Text& text, UIRect& rect, const Color& tint);
    void Quad(const ScreenRect& r, const Color& c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Use(unsigned texture, bool alphaOnly);
    void Flush(int width, int height);

    bool ok_ = false;
    GpuCache& cache_;
    GlProgram program_;
    FontAtlas font_;
    unsigned white_ = 0;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    // State of the batch being filled.
    bool clipped_ = false;
    ScreenRect clip_;
};

} // namespace rs
