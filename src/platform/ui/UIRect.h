#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/ScreenRect.h"

namespace rs {

class Canvas;
class LayoutGroup;

// Where a widget sits inside its parent's rectangle, in canvas units (the 1280x720 reference
// layout): anchors are fractions of the parent, the pivot a fraction of the widget itself,
// anchoredPosition the pivot's offset from the anchors, sizeDelta what the widget adds to the
// anchors' span. The canvas turns this into a screen rectangle on every layout pass, so moving
// a row by its anchoredPosition shows on the next pass without any dirty flag to forget.
class UIRect final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition;

    // Convenience for building screens in code: fixed size at one anchor point.
    void SetAnchor(Vector2 anchor) { anchorMin = anchorMax = anchor; }
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
    }

    // Results of the latest layout pass. A widget not under an enabled canvas, or hidden, keeps
    // what it had and reports laidOut() false.
    const ScreenRect& screenRect() const { return screenRect_; }
    Vector2 size() const { return size_; }   // canvas units
    // How much the transforms' scales (this one's and its parents') shrink or grow what is drawn.
    float drawScale() const { return drawScale_; }
    bool laidOut() const;
    Canvas* canvas() const { return canvas_; }

    ~UIRect() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    friend class Canvas;
    friend class LayoutGroup;
    ScreenRect screenRect_;
    Vector2 size_;
    float drawScale_ = 1.0f;
    Canvas* canvas_ = nullptr;
    uint64_t layoutPass_ = 0;
    LayoutGroup* group_ = nullptr;   // set by an enabled layout group on the same object
};

} // namespace rs
