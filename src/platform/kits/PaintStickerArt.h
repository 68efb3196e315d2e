#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/media/Texture.h"

namespace rs {

// The sticker images, drawn in code: white where there is no sticker is transparent, edges
// are anti-aliased by coverage so they sit cleanly on the paint.
class PaintStickerArt {
public:
    static std::shared_ptr<Texture> Star(int size, Color32 color);
    static std::shared_ptr<Texture> Flame(int size);
    static std::shared_ptr<Texture> Stripe(int size, Color32 color);
    static std::shared_ptr<Texture> Heart(int size, Color32 color);
    // A racing number in a white roundel; digits outside 0..9 are drawn as 0 (logged).
    static std::shared_ptr<Texture> Number(int size, int digit, Color32 color);

    // The shipped set, in the order of the paint panel's sticker buttons.
    static std::vector<std::shared_ptr<Texture>> DefaultSet(int size = 64);
    static std::vector<std::string> DefaultNames();
};

} // namespace rs
