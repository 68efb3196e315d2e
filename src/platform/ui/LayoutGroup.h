#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class UIRect;

enum class LayoutDirection { Horizontal, Vertical };

// Lines up the shown children of its widget in a row (left to right) or a column (top to
// bottom), each at its own size, `spacing` apart and `padding` from the ends. With fitContent
// the widget grows along the line to hold them all, which is what a scrolled list's content
// needs: 35 level buttons make a row 35 slots long.
class LayoutGroup final : public Behaviour {
public:
    LayoutDirection direction = LayoutDirection::Horizontal;
    float spacing = 0.0f;
    float padding = 0.0f;
    bool fitContent = true;

    ~LayoutGroup() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    friend class Canvas;
    // Called by the layout pass before `node` itself is measured.
    void Arrange(UIRect& node, float parentWidth, float parentHeight);
    Ref<UIRect> rect_;
};

} // namespace rs
