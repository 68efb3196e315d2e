#pragma once

#include <memory>

#include "platform/kits/PaintTool.h"
#include "platform/media/Texture.h"

namespace rs {

// Stamps one decal where a stroke begins; holding and dragging does not smear it.
class PaintSticker final : public PaintTool {
public:
    std::shared_ptr<Texture> image;
    int size = 40;   // texels across on the paint texture

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnStrokeBegin(const PaintHit& hit) override;
};

} // namespace rs
