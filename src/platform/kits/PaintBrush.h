#pragma once

#include "platform/core/Color.h"
#include "platform/kits/PaintTool.h"

namespace rs {

// A round colour brush. The colour and the size are set by the paint panel's buttons.
class PaintBrush final : public PaintTool {
public:
    Color color = Color::red();
    float radius = 6.0f;   // texels of the paint texture

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnStrokeBegin(const PaintHit& hit) override;
    void OnStrokeMove(const PaintHit& from, const PaintHit& to) override;
};

} // namespace rs
