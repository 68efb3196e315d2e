#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color32.h"
#include "platform/ui/MeshModifier.h"

namespace rs {

// A two-colour gradient over a label's glyphs: EndColor at the bottom (or left) edge of the
// text, StartColor at the top (or right). A positive Offset pushes the whole ramp toward
// EndColor.
class TextGradient final : public Behaviour, public MeshModifier {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0.0f;
    Color32 StartColor{255, 255, 255, 255};
    Color32 EndColor{0, 0, 0, 255};

    void ModifyMesh(std::vector<UIVertex>& vertices) override;

    // After changing the fields from code: the label re-applies the gradient on its next draw.
    void Refresh();

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
