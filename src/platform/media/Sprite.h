#pragma once

#include <memory>

#include "platform/core/Vector2.h"
#include "platform/media/Rect.h"
#include "platform/media/Texture.h"

namespace rs {

// A region of a texture drawn as a flat quad (HUD icons, signs, billboards). The rect is in
// texture pixels with y growing down from the top row, like the texture itself.
class Sprite {
public:
    Sprite() = default;
    // The rect is clamped to the texture, the pivot to 0..1, and a pixelsPerUnit that is not a
    // positive number falls back to 100; each correction is logged.
    Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);
    // The whole texture.
    explicit Sprite(std::shared_ptr<Texture> texture);

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The rect as 0..1 texture coordinates (u right, v down from the top row).
    Rect uvRect() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

} // namespace rs
