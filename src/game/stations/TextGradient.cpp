/*
 * Colours a text mesh with a ramp between two colours. ModifyMesh measures how far the vertices
 * reach along the chosen axis, then blends each one from EndColor at the low end to StartColor at
 * the high end, shifted by Offset. The setters in Reflect store a value and call Refresh so that
 * the mesh is marked for rebuilding; writing a field directly does not do that.
 */
#include "game/stations/TextGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace rs {

void TextGradient::ModifyMesh(std::vector<UIVertex>& vertices) {
    if (!isActiveAndEnabled() || vertices.empty()) return;
    const bool vertical = GradientType != Type::Horizontal;
    auto along = [vertical](const UIVertex& v) { return vertical ? v.position.y : v.position.x; };

    // Both bounds start from the first vertex, which is why an empty mesh has to return earlier.
    float low = along(vertices.front()), high = low;
    for (const UIVertex& v : vertices) {
        low = std::min(low, along(v));
        high = std::max(high, along(v));
    }
    float offset = Offset;
    // Checked once before the loop, so a bad Offset warns once per mesh and not once per vertex.
    if (!std::isfinite(offset)) {
        Log::Warning("TextGradient on '", name(), "' has a non-finite Offset; using 0");
        offset = 0.0f;
    }
    const float extent = high - low;
    // With low 10, high 30 and Offset 0.25, a vertex at 20 gets 0.5 - 0.25 = 0.25, a quarter of
    // the way from EndColor to StartColor.
    for (UIVertex& v : vertices) {
        // A single line of text flat along the axis has no ramp to spread: it reads as the top
        // colour instead of a division by zero.
        float t = extent > 0.0f ? (along(v) - low) / extent - offset : 1.0f;
        // A vertex with a NaN coordinate also falls back to StartColor.
        if (std::isnan(t)) t = 1.0f;
        v.color = Color32::Lerp(EndColor, StartColor, t).ToColor();
    }
}

void TextGradient::Refresh() {
    if (Text* text = GetComponent<Text>()) text->SetVerticesDirty();
}

void TextGradient::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Property(
        "GradientType", [this] { return int(GradientType); },
        [this](int type) {
            // The number is checked before the cast, so an unknown type leaves the current
            // gradient in place and triggers no rebuild.
            if (type != int(Type::Vertical) && type != int(Type::Horizontal)) {
                Log::Warning("TextGradient: no gradient type ", type, "; keeping ", int(GradientType));
                return;
            }
            GradientType = Type(type);
            Refresh();
        });
    visitor.Property("Offset", [this] { return Offset; }, [this](float offset) {
        Offset = offset;
        Refresh();
    });
    visitor.Property("StartColor", [this] { return StartColor.ToColor(); }, [this](Color c) {
        StartColor = Color32(c);
        Refresh();
    });
    visitor.Property("EndColor", [this] { return EndColor.ToColor(); }, [this](Color c) {
        EndColor = Color32(c);
        Refresh();
    });
}

} // namespace rs
