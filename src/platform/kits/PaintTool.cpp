/*
 * Tracks one stroke at a time: beginning and moving call the derived tool's hooks when the hit has
 * a canvas, and last_ gives each move its starting point.
 */
#include "platform/kits/PaintTool.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void PaintTool::BeginStroke(const PaintHit& hit) {
    stroking_ = true;
    last_ = hit;
    if (hit.canvas) OnStrokeBegin(hit);
}

void PaintTool::ContinueStroke(const PaintHit& hit) {
    if (!stroking_) {
        BeginStroke(hit);
        return;
    }
    if (hit.canvas) OnStrokeMove(last_, hit);
    last_ = hit;
}

void PaintTool::EndStroke() {
    stroking_ = false;
    last_ = {};
}

void PaintTool::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.ReadOnly("strokeInProgress", stroking_);
}

} // namespace rs
