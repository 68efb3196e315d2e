#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

namespace rs {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture on a widget, named by its sprite until the renderer brings real sprites. Filled
// images show only fillAmount of the picture (a progress bar, a radial timer).
//
// A picture made in code (an icon drawn at start-up) goes straight into `sprite`; it wins over
// the name. cornerRadius rounds a plain (sprite-less, unfilled) card's corners, in canvas units.
class Image final : public Graphic {
public:
    std::string spriteName;
    std::shared_ptr<Sprite> sprite;
    float cornerRadius = 0.0f;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a non-finite amount is refused with a warning and the old one kept.
    void SetFillAmount(float amount);

    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    float fillAmount_ = 1.0f;
};

} // namespace rs
