/*
 * Stamps the chosen image once where a stroke begins, or logs a warning and paints nothing when
 * the image is unset or empty.
 */
#include "platform/kits/PaintSticker.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace rs {

void PaintSticker::OnStrokeBegin(const PaintHit& hit) {
    if (!image || image->empty()) {
        Log::Warning("PaintSticker: no sticker image chosen");
        return;
    }
    hit.canvas->PaintDecal(hit.uv, hit.tile, *image, size);
}

void PaintSticker::Reflect(FieldVisitor& v) {
    PaintTool::Reflect(v);
    v.Field("size", size);
}

} // namespace rs
