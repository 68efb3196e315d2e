#pragma once

#include "platform/core/Behaviour.h"
#include "platform/kits/PaintCanvas.h"
#include "platform/kits/PaintLock.h"

namespace rs {

// Something that lays paint on a PaintCanvas along a stroke: press, drag, release. A view camera
// asks strokeInProgress() before it lets a drag turn the view.
class PaintTool : public Behaviour, public StrokeSource {
public:
    bool strokeInProgress() const override { return stroking_; }

    void BeginStroke(const PaintHit& hit);
    // A move with the pointer still down; starts the stroke when none is under way.
    void ContinueStroke(const PaintHit& hit);
    void EndStroke();

    void OnDisable() override { EndStroke(); }
    void Reflect(FieldVisitor& visitor) override;

protected:
    virtual void OnStrokeBegin(const PaintHit& hit) = 0;
    virtual void OnStrokeMove(const PaintHit& /*from*/, const PaintHit& /*to*/) {}

private:
    bool stroking_ = false;
    PaintHit last_;
};

} // namespace rs
