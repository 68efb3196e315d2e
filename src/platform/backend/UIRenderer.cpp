/*
 * Turns the laid-out canvases into textured, coloured triangles each frame and paints them with
 * OpenGL. Draw walks the canvases from the bottom up, works out a clip and a tint for each object,
 * and DrawObject hands its images and labels to helpers that append vertices. Use opens a batch
 * whenever texture, alpha mode or clip changes, and must run before the first Triangle, which adds
 * to the last batch. The triangles reach the framebuffer only in Flush, which uploads one vertex
 * list and replays the batches in order. Positions are screen pixels with y running up, and a GL
 * context must be current throughout.
 */
#include "platform/backend/UIRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/GpuCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/core/Utf8.h"
#include "platform/kits/DriveButton.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

// One resolver serves all renderers. It is made on first use and stays an empty function until
// SetSpriteResolver fills it, which is why DrawImage tests it before calling.
UIRenderer::SpriteResolver& Resolver() {
    static UIRenderer::SpriteResolver resolver;
    return resolver;
}

// Maps pixels to clip space with the origin at the bottom left: on a screen 800 wide, x = 200
// gives 200 / 800 * 2 - 1 = -0.5. Depth is constant, so what lies on top is decided by draw order
// alone.
constexpr const char* uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaOnly set, the texture's red channel is read as coverage and scales only the alpha, so
// glyphs take the vertex colour. Otherwise texture and vertex colour are multiplied.
constexpr const char* uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
// 0 for plain-coloured batches, 1 otherwise: a driver that branches skips the read. llvmpipe
// shades a branch both ways and a loop's first turn for every pixel, so there plain batches still
// read white_.
uniform int uFetches;
out vec4 fragColor;
void main() {
    vec4 t = vec4(1.0);
    for (int i = 0; i < uFetches; ++i) t = texture(uTexture, vUv);
    fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 100 and 150 to
// 200 give x0 = 150, x1 = 100 and a width of 0. Draw relies on this to skip hidden objects.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

void UIRenderer::SetSpriteResolver(SpriteResolver resolver) { Resolver() = std::move(resolver); }

UIRenderer::UIRenderer(bool gles, GpuCache& cache, std::string fontPath) : cache_(cache), font_(std::move(fontPath)) {
    // A failed build leaves ok_ false, and Draw and WarmUp then return at once.
    ok_ = program_.Build("ui", uiVertex, uiFragment, gles);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The offsets follow Vertex, which is eight floats: position at float 0, texture coordinates
    // at 2, colour at 4. A change to that struct or its order needs the same change here and in
    // the shader's locations.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

UIRenderer::~UIRenderer() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Makes the last batch fit what is drawn next. Only the last one is compared, since adding to an
// earlier batch would change the paint order. The clip comes from clipped_ and clip_, so those
// have to be set first; the rectangles are compared only when clipping is on.
void UIRenderer::Use(unsigned texture, bool alphaOnly) {
    const int count = int(vertices_.size());
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        const bool sameClip = last.clipped == clipped_ && (!clipped_ || last.clip == clip_);
        if (last.texture == texture && last.alphaOnly == alphaOnly && sameClip) return;
        // A batch that received no triangles, for instance because Quad turned down a transparent
        // colour, is overwritten in place instead of being left empty in the list.
        if (last.first + last.count == count && last.count == 0) {
            last = {texture, alphaOnly, clipped_, clip_, count, 0};
            return;
        }
    }
    batches_.push_back({texture, alphaOnly, clipped_, clip_, count, 0});
}

// Needs an open batch: back() on an empty list is undefined, so a Use must have come before.
void UIRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().count += 3;
}

// Drops what would not show, which may leave the current batch empty. Otherwise it writes two
// triangles sharing the diagonal from bottom left to top right; v0 belongs to the bottom edge and
// v1 to the top.
void UIRenderer::Quad(const ScreenRect& r, const Color& c, float u0, float v0, float u1, float v1) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const Vertex bl{r.x, r.y, u0, v0, c.r, c.g, c.b, c.a}, tl{r.x, r.yMax(), u0, v1, c.r, c.g, c.b, c.a};
    const Vertex tr{r.xMax(), r.yMax(), u1, v1, c.r, c.g, c.b, c.a}, br{r.xMax(), r.y, u1, v0, c.r, c.g, c.b, c.a};
    Triangle(bl, tl, tr);
    Triangle(bl, tr, br);
}

void UIRenderer::WarmUp() {
    if (!ok_) return;
    // As the scene's warm-up: a plain quad and a glyph quad, so the first frame's interface
    // does not wait for the driver's compiler.
    vertices_.clear();
    batches_.clear();
    clipped_ = false;
    Use(white_, false);
    Quad({0, 0, 8, 8}, Color::white(), 0, 0, 1, 1);
    // The change of alpha mode opens a second batch, so both ways through the fragment shader are
    // drawn.
    Use(font_.Texture(), true);
    Quad({8, 0, 8, 8}, Color::white(), 0, 0, 1, 1);
    Flush(64, 64);
    // Wipes the two test quads; glFinish then waits until the driver has really done the work,
    // which it may otherwise put off.
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
}

void UIRenderer::Draw(int width, int height, int lowestOrder) {
    if (!ok_) return;
    // Layout comes first, because the rectangles read below are its result.
    Canvas::LayoutAll();
    vertices_.clear();
    batches_.clear();
    const auto& canvases = Canvas::sorted();
    // Top-most first in the list; draw from the bottom up.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->sortingOrder < lowestOrder) continue;
        for (UIRect* rect : canvas->drawOrder()) {
            GameObject* object = rect->gameObject();
            if (!object || !object->activeInHierarchy() || object->destroyRequested()) continue;
            // Scroll areas clip what is inside them (not their own background).
            bool clipped = false;
            // Starts as the whole screen and shrinks with each enclosing scroll area, so nested
            // areas leave only their common part.
            ScreenRect clip{0, 0, float(width), float(height)};
            // The walk starts at the parent, so an object carrying a ScrollRect is not cut by its
            // own area, only by those around it.
            for (Transform* t = object->transform()->parent(); t; t = t->parent()) {
                auto* scroll = t->gameObject()->GetComponent<ScrollRect>();
                auto* area = t->gameObject()->GetComponent<UIRect>();
                if (scroll && area && scroll->isActiveAndEnabled()) {
                    clip = Intersect(clip, area->screenRect());
                    clipped = true;
                }
                // Tested after the scroll check, so a scroll area on the canvas object itself
                // still clips, while anything above this canvas does not.
                if (t->gameObject()->GetComponent<Canvas>() == canvas) break;
            }
            // Scrolled wholly out of view, or inside nested areas that do not overlap: no vertices
            // are made for it.
            if (clipped && (clip.width <= 0 || clip.height <= 0)) continue;
            Color tint = Color::white();
            if (auto* button = object->GetComponent<Button>(); button && button->isActiveAndEnabled()) {
                tint = button->lookColor();
            }
            // A held pedal darkens under the thumb as a pressed button does.
            // Its face and icon (children) with it.
            for (GameObject* o : {object, object->transform()->parent() ? object->transform()->parent()->gameObject() : nullptr}) {
                // Looks at the object and its direct parent only, so deeper descendants of a pedal
                // keep their colour. The pressed tint replaces a button's tint instead of being
                // multiplied with it.
                auto* pedal = o ? o->GetComponent<DriveButton>() : nullptr;
                if (pedal && pedal->isActiveAndEnabled() && pedal->pressed) tint = Color(0.62f, 0.62f, 0.66f, 1.0f);
            }
            DrawObject(*object, *rect, tint, clipped, clip);
        }
    }
    Flush(width, height);
    font_.EndFrame();
}

void UIRenderer::DrawObject(GameObject& object, UIRect& rect, const Color& tint, bool clipped, const ScreenRect& clip) {
    // Use copies these two into the batches it opens, so they are set before anything of this
    // object is drawn.
    clipped_ = clipped;
    clip_ = clip;
    const ScreenRect r = rect.screenRect();
    // Components are painted in their stored order, so an image listed before a label on the same
    // object lies beneath it.
    for (const auto& component : object.components()) {
        if (auto* image = dynamic_cast<Image*>(component.get()); image && image->shown()) {
            DrawImage(*image, r, tint, rect.canvas() ? rect.canvas()->scaleFactor() : 1.0f);
        }
        else if (auto* text = dynamic_cast<Text*>(component.get()); text && text->shown()) DrawText(*text, rect, tint);
    }
    // Default looks for widgets built without art of their own.
    if (auto* slider = object.GetComponent<Slider>(); slider && slider->isActiveAndEnabled() && object.transform()->childCount() == 0) {
        Use(white_, false);
        const float alpha = slider->interactable ? 1.0f : 0.5f;
        // The track is a third of the height, at least 2 pixels, and centred vertically. The
        // filled part is painted over it and the knob last.
        const float trackH = std::max(2.0f, r.height / 3.0f);
        const ScreenRect track{r.x, r.y + (r.height - trackH) * 0.5f, r.width, trackH};
        Quad(track, Color(0.15f, 0.15f, 0.18f, 0.9f * alpha));
        const float t = slider->normalizedValue();
        Quad({track.x, track.y, track.width * t, track.height}, Color(0.25f, 0.6f, 0.95f, alpha));
        const float knob = r.height;
        // The knob is half as wide as it is high and centred on the value: in a 200 x 40 slider at
        // 0.5 it spans 90 to 110. At either end it sticks out of the rectangle by a quarter of the
        // height.
        Quad({r.x + r.width * t - knob * 0.25f, r.y, knob * 0.5f, knob}, Color(0.95f, 0.95f, 0.95f, alpha));
    }
    if (auto* dropdown = object.GetComponent<Dropdown>(); dropdown && dropdown->isActiveAndEnabled()) {
        // The little arrow at the right end says "this opens".
        Use(white_, false);
        // For a height of 40, s is 12: the arrow's centre sits 18 pixels from the right edge and
        // it is 14.4 wide. The cap of 16 stops it growing in tall boxes. With y running up, p2 is
        // the tip pointing down.
        const float s = std::min(r.height * 0.3f, 16.0f);
        const float cx = r.xMax() - s * 1.5f, cy = r.y + r.height * 0.5f;
        const float a = dropdown->interactable ? 0.9f : 0.4f;
        const Vertex p0{cx - s * 0.6f, cy + s * 0.35f, 0, 0, 0.1f, 0.1f, 0.1f, a};
        const Vertex p1{cx + s * 0.6f, cy + s * 0.35f, 0, 0, 0.1f, 0.1f, 0.1f, a};
        const Vertex p2{cx, cy - s * 0.35f, 0, 0, 0.1f, 0.1f, 0.1f, a};
        Triangle(p0, p1, p2);
    }
}

void UIRenderer::RoundedQuad(const ScreenRect& r, const Color& c, float radius) {
    // Capped at half the shorter side so opposite corners cannot cross: a 100 x 40 box asking for
    // 30 gets 20. Its side bands then have no height, and Quad drops them.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (radius < 0.75f) {
        Quad(r, c);
        return;
    }
    // The middle band, the two side bands, and a fan in each corner.
    Quad({r.x + radius, r.y, r.width - 2.0f * radius, r.height}, c);
    Quad({r.x, r.y + radius, radius, r.height - 2.0f * radius}, c);
    Quad({r.xMax() - radius, r.y + radius, radius, r.height - 2.0f * radius}, c);
    // Larger corners get more slices: a radius of 5 gives the minimum of 4, 20 gives 10, and from
    // 32 on it stays at 16.
    const int segments = std::clamp(int(radius * 0.5f), 4, 16);
    // Centres run top right, top left, bottom left, bottom right, matching the quarter turn that
    // starts at corner * 90 degrees. Both arrays must keep this order.
    const float cx[4] = {r.xMax() - radius, r.x + radius, r.x + radius, r.xMax() - radius};
    const float cy[4] = {r.yMax() - radius, r.yMax() - radius, r.y + radius, r.y + radius};
    for (int corner = 0; corner < 4; ++corner) {
        const Vertex centre{cx[corner], cy[corner], 0.5f, 0.5f, c.r, c.g, c.b, c.a};
        for (int i = 0; i < segments; ++i) {
            const float a0 = Mathf::PI * 0.5f * (float(corner) + float(i) / float(segments));
            const float a1 = Mathf::PI * 0.5f * (float(corner) + float(i + 1) / float(segments));
            const Vertex p0{cx[corner] + std::cos(a0) * radius, cy[corner] + std::sin(a0) * radius, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
            const Vertex p1{cx[corner] + std::cos(a1) * radius, cy[corner] + std::sin(a1) * radius, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
            Triangle(centre, p0, p1);
        }
    }
}

void UIRenderer::DrawImage(Image& image, const ScreenRect& r, const Color& tint, float scale) {
    const Color c = image.color * tint;
    // Returns before the resolver is called, so an invisible image costs no sprite lookup.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    unsigned texture = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    auto useSprite = [&](const Sprite& sprite) {
        // When the cache gives no texture, the coordinates stay at 0 to 1 and the image falls back
        // to its plain colour.
        if ((texture = cache_.TextureFor(sprite.texture())) == 0) return;
        // Sprite rects run down from the top row; GL's v runs up.
        const Rect uv = sprite.uvRect();
        u0 = uv.x, u1 = uv.x + uv.width;
        // The flip swaps the ends: a sprite in the top quarter, y = 0 and height 0.25, gets v0 =
        // 0.75 and v1 = 1.
        v0 = 1.0f - (uv.y + uv.height), v1 = 1.0f - uv.y;
    };
    if (image.sprite) {
        useSprite(*image.sprite);
    } else if (!image.spriteName.empty() && Resolver()) {
        std::shared_ptr<Sprite> sprite;
        try {
            // The resolver is outside code and runs on each draw of a named image. A standard
            // exception is logged and the plain colour drawn, so one bad name does not end the
            // frame.
            sprite = Resolver()(image.spriteName);
        } catch (const std::exception& e) {
            Log::Error("Sprite '", image.spriteName, "' failed to resolve: ", e.what());
        }
        if (sprite) useSprite(*sprite);
    }
    Use(texture ? texture : white_, false);
    if (image.type != ImageType::Filled) {
        // Rounding applies only to images without a texture. The radius is in canvas units: 8 at a
        // scale of 2 becomes 16 pixels.
        if (!texture && image.cornerRadius > 0.0f && scale > 0.0f) RoundedQuad(r, c, image.cornerRadius * scale);
        else Quad(r, c, u0, v0, u1, v1);
        return;
    }
    const float fill = image.fillAmount();
    if (fill <= 0) return;
    // These map a fraction of the rectangle to the sprite's own texture range, so a partial fill
    // crops the picture instead of squeezing it: with u from 0.5 to 1, half a fill ends at 0.75.
    auto uAt = [&](float fx) { return u0 + (u1 - u0) * fx; };
    auto vAt = [&](float fy) { return v0 + (v1 - v0) * fy; };
    switch (image.fillMethod) {
    case FillMethod::Horizontal: Quad({r.x, r.y, r.width * fill, r.height}, c, u0, v0, uAt(fill), v1); break;
    case FillMethod::Vertical: Quad({r.x, r.y, r.width, r.height * fill}, c, u0, v0, u1, vAt(fill)); break;
    case FillMethod::Radial360: {
        // From the bottom, clockwise, as a fan of slices out to the rectangle's edge.
        const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f, hw = r.width * 0.5f, hh = r.height * 0.5f;
        auto edge = [&](float angle) {
            const float dx = std::cos(angle), dy = std::sin(angle);
            const float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                                     std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
            const float x = cx + dx * k, y = cy + dy * k;
            const float fx = (x - r.x) / r.width, fy = (y - r.y) / r.height;
            return Vertex{x, y, uAt(fx), vAt(fy), c.r, c.g, c.b, c.a};
        };
        const Vertex centre{cx, cy, uAt(0.5f), vAt(0.5f), c.r, c.g, c.b, c.a};
        // A full circle takes 64 slices and a quarter 16. The negative sweep turns clockwise, so a
        // quarter fill runs from the bottom to the left side. Flush turns culling off, so the
        // winding does not matter.
        const int slices = std::max(1, int(std::ceil(fill * 64.0f)));
        const float start = -Mathf::PI * 0.5f, sweep = -fill * 2.0f * Mathf::PI;
        for (int i = 0; i < slices; ++i) {
            const float a0 = start + sweep * float(i) / float(slices), a1 = start + sweep * float(i + 1) / float(slices);
            Triangle(centre, edge(a0), edge(a1));
        }
        break;
    }
    }
}

void UIRenderer::DrawText(Text& text, UIRect& rect, const Color& tint) {
    const std::string& s = text.text();
    if (s.empty() || !font_.ok()) return;
    // The label's own layout (its line breaks and best-fit size, measured with this font), so
    // what the game measures is what the player sees.
    const std::vector<Text::Line>& lines = text.lines();
    const std::vector<UIVertex>& corners = text.vertices();   // effects' colours, four per glyph
    const ScreenRect r = rect.screenRect();
    const float size = text.drawnPixelSize();
    const int px = FontAtlas::ClampPixelSize(size);
    const float lineHeight = size * Text::lineHeightPerSize;
    const float ascender = font_.Ascender(px);
    // Relies on the alignment values running left, centre, right in rows of three: 5 % 3 = 2 means
    // right.
    const int column = int(text.alignment) % 3;
    const float top = text.textBounds().yMax();

    const unsigned atlas = font_.Texture();
    std::size_t glyphIndex = 0;   // visible glyphs, as the label's own mesh counts them
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const Text::Line& l = lines[line];
        float x = r.x;
        if (column == 1) x = r.x + (r.width - l.width) * 0.5f;
        else if (column == 2) x = r.xMax() - l.width;
        // Lines go down by subtraction, and the spare line height is split above and below. With
        // top 100, size 20, line height 24 and ascender 16, the second line sits at 100 - 24 - 16
        // - 2 = 58. Rounding keeps glyph images on whole pixels.
        const float baseline = std::round(top - float(line) * lineHeight - ascender - (lineHeight - size) * 0.5f);
        x = std::round(x);
        for (std::size_t k = l.begin; k < l.end;) {
            // Next moves k past the character it decodes, which is what advances this loop; a
            // character may take several bytes.
            const char32_t cp = utf8::Next(s, k);
            const bool blank = cp == ' ' || cp == '\t';
            Color c[4];
            for (int q = 0; q < 4; ++q) c[q] = text.color;
            if (!blank) {
                // Glyph 2 reads corners 8 to 11. Where the label supplies fewer corners, the glyph
                // keeps the label's own colour.
                if (glyphIndex * 4 + 3 < corners.size()) {
                    for (int q = 0; q < 4; ++q) c[q] = corners[glyphIndex * 4 + std::size_t(q)].color;
                }
                // Counted even if the atlas has no picture for the character; otherwise later
                // glyphs would take the wrong corner colours.
                ++glyphIndex;
            }
            const FontAtlas::Glyph* g = blank ? nullptr : font_.Get(cp, px);
            if (g && g->width > 0 && g->height > 0) {
                // The atlas texture is bound per batch, so it is fetched before the first glyph.
                Use(atlas, true);
                // The offsets place the image relative to pen and baseline: baseline 58, top 14
                // and height 17 span y from 55 to 72, so part of it hangs below the line.
                const float x0 = x + float(g->left), y1 = baseline + float(g->top);
                const float x1 = x0 + float(g->width), y0 = y1 - float(g->height);
                auto vtx = [&](float vx, float vy, float u, float v, const Color& col) {
                    const Color t = col * tint;
                    return Vertex{vx, vy, u, v, t.r, t.g, t.b, t.a};
                };
                // Corners: bottom-left, top-left, top-right, bottom-right.
                const Vertex bl = vtx(x0, y0, g->u0, g->v0, c[0]), tl = vtx(x0, y1, g->u0, g->v1, c[1]);
                const Vertex tr = vtx(x1, y1, g->u1, g->v1, c[2]), br = vtx(x1, y0, g->u1, g->v0, c[3]);
                Triangle(bl, tl, tr);
                Triangle(bl, tr, br);
            }
            // Blanks and characters without a picture move the pen as well, so they still take up
            // their room.
            x += Text::Advance(cp, size);
        }
    }
}

void UIRenderer::Flush(int width, int height) {
    if (vertices_.empty()) return;
    font_.Texture();   // uploads the glyphs this frame added
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: half-transparent over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(program_.Uniform("uScreen"), float(width), float(height));
    glUniform1i(program_.Uniform("uTexture"), 0);
    const int alphaOnly = program_.Uniform("uAlphaOnly");
    const int fetches = program_.Uniform("uFetches");
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL's scissor box also counts from the bottom left, so the clip needs no flip. A
            // negative size would be a GL error, which Intersect rules out.
            glScissor(GLint(std::floor(b.clip.x)), GLint(std::floor(b.clip.y)), GLsizei(std::ceil(b.clip.width)),
                      GLsizei(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1i(alphaOnly, b.alphaOnly ? 1 : 0);
        glUniform1i(fetches, b.texture == white_ ? 0 : 1);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    // Scissor and blending are switched off again, since a scissor left on would also cut later
    // clears. Depth test and culling stay off, so a later pass that wants them must enable them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace rs
