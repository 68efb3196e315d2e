#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"

namespace rs {

class UIRect;

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

// The root of a widget tree. Screens are authored on a 1280x720 reference; the canvas scales
// that to the real screen, following the height, the width or a blend (matchWidthOrHeight 0 =
// width, 1 = height). Canvases with a higher sortingOrder draw, and take the pointer, above the
// others; among equals, the one enabled later is on top. With ScreenMatchMode::Expand the whole
// reference layout stays on screen at any aspect ratio: the canvas keeps the reference size
// along the screen's tighter side and grows along the other (1280x960 units at 4:3, 1706x720
// at 21:9), so corner-pinned widgets move apart instead of into each other.
class Canvas final : public Behaviour {
public:
    Vector2 referenceResolution{1280.0f, 720.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 1.0f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit, from the latest layout pass.
    float scaleFactor() const { return scaleFactor_; }
    // Rects of this canvas's shown widgets in draw order (parents before children, earlier
    // siblings before later ones); what the renderer draws and the pointer tests back to front.
    const std::vector<UIRect*>& drawOrder() const { return drawOrder_; }

    // Lays out every enabled root canvas for the current screen size. Cheap and allocation-free
    // once the lists have grown, so it runs every frame.
    static void LayoutAll();
    // Root canvases, top-most first, as of the latest LayoutAll.
    static const std::vector<Canvas*>& sorted() { return sorted_; }
    static uint64_t layoutPass() { return layoutPass_; }
    // A widget or canvas went away since the latest pass: its rects must not be used.
    static bool stale() { return stale_; }
    static void MarkStale() { stale_ = true; }

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Layout();
    void LayoutNode(UIRect& node, float parentX, float parentY, float parentW, float parentH, Vector2 parentScale);

    std::vector<UIRect*> drawOrder_;
    float scaleFactor_ = 1.0f;
    uint64_t enableOrder_ = 0;

    static inline std::vector<Canvas*> enabled_;
    static inline std::vector<Canvas*> sorted_;
    static inline uint64_t layoutPass_ = 0;
    static inline bool stale_ = false;
    static inline uint64_t nextEnableOrder_ = 0;
};

} // namespace rs
