#include "platform/kits/PaintBrush.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void PaintBrush::OnStrokeBegin(const PaintHit& hit) { hit.canvas->PaintDisc(hit.uv, hit.tile, radius, Color32(color)); }

void PaintBrush::OnStrokeMove(const PaintHit& from, const PaintHit& to) {
    // A jump to another surface or facing would smear across the atlas: start afresh there.
    if (from.canvas == to.canvas && from.tile == to.tile) {
        to.canvas->PaintLine(from.uv, to.uv, to.tile, radius, Color32(color));
    } else {
        to.canvas->PaintDisc(to.uv, to.tile, radius, Color32(color));
    }
}

void PaintBrush::Reflect(FieldVisitor& v) {
    PaintTool::Reflect(v);
    v.Field("color", color);
    v.Field("radius", radius);
}

} // namespace rs
