/*
 * Cuts a rectangle out of a texture and settles its pivot and scale once, at construction. Create
 * and the whole-texture constructor both end in the four-argument constructor, where bad input is
 * corrected and logged instead of refused. After that only uvRect reads the texture's size again.
 */
#include "platform/media/Sprite.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rs {

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit)
    : texture_(std::move(texture)) {
    const float tw = texture_ ? float(texture_->width()) : 0.0f;
    const float th = texture_ ? float(texture_->height()) : 0.0f;
    if (!texture_) Log::Warning("Sprite made without a texture; it draws nothing");

    // NaN would survive Clamp, so it is zeroed first.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const float x0 = Mathf::Clamp(finite(rect.x), 0.0f, tw);
    const float y0 = Mathf::Clamp(finite(rect.y), 0.0f, th);
    // The far edge is bounded below by the near one, so a size never turns negative. On a texture
    // 64 wide, x 50 and width 30 give 50..64, width 14; x -10 and width 30 give 0..20, so the
    // overhang is cut off, not shifted in.
    const float x1 = Mathf::Clamp(finite(rect.x + rect.width), x0, tw);
    const float y1 = Mathf::Clamp(finite(rect.y + rect.height), y0, th);
    rect_ = Rect(x0, y0, x1 - x0, y1 - y0);
    if (texture_ && rect_ != rect) {
        Log::Warning("Sprite rect (", rect.x, ", ", rect.y, ", ", rect.width, ", ", rect.height, ") clamped to the ",
                     tw, "x", th, " texture '", texture_->name, "'");
    }

    pivot_ = {Mathf::Clamp01(finite(pivot.x)), Mathf::Clamp01(finite(pivot.y))};
    if (pivot_ != pivot) Log::Warning("Sprite pivot (", pivot.x, ", ", pivot.y, ") clamped to 0..1");

    // size() divides by this value, so zero must not get through.
    if (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f) {
        pixelsPerUnit_ = pixelsPerUnit;
    } else {
        Log::Warning("Sprite pixelsPerUnit ", pixelsPerUnit, " must be positive; using 100");
        pixelsPerUnit_ = 100.0f;
    }
}

// The pointer is copied, not moved, because the other arguments read it too and their evaluation
// order is unspecified.
Sprite::Sprite(std::shared_ptr<Texture> texture)
    : Sprite(texture, Rect(0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

Rect Sprite::uvRect() const {
    // Keeps the divisions below away from a zero width or height.
    if (!texture_ || texture_->empty()) return {};
    const float tw = float(texture_->width()), th = float(texture_->height());
    return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

} // namespace rs
