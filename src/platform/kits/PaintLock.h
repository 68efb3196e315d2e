#pragma once

namespace rs {

// What a view camera needs from the painting kit to keep a view drag from painting: the paint
// tools tell whether a stroke is under way, the screen painters can be switched off.

class StrokeSource {
public:
    virtual ~StrokeSource() = default;
    virtual bool strokeInProgress() const = 0;
};

class CanPaintSwitch {
public:
    virtual ~CanPaintSwitch() = default;
    virtual void SetCanPaint(bool canPaint) = 0;
};

} // namespace rs
