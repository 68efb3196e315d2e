#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace rs {

class Mesh;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text standing in the 3D world (a ticket machine's price tag). Builds one quad per visible
// glyph in the object's XY plane, readable from the -Z side (a camera looking down +Z at it),
// at a fixed advance of 0.6 and a line height of 1.2 times characterSize (metres); `anchor` is
// the point of the text block that sits on the object's origin, and lines align the way the
// anchor leans. Quad i shows glyphs()[i]; uvs span 0..1 per quad for the renderer's glyph
// atlas, vertex colours carry `color`. The mesh is rebuilt only when a field changed, and
// handed to a MeshFilter on the same object when there is one.
class TextMeshLabel final : public Behaviour {
public:
    static constexpr float advancePerSize = 0.6f;
    static constexpr float lineHeightPerSize = 1.2f;

    std::string text;
    Color color = Color::white();
    float characterSize = 0.1f;   // metres per line of text; non-positive draws nothing
    TextAnchor anchor = TextAnchor::MiddleCenter;

    // Rebuilt first when out of date.
    const std::shared_ptr<Mesh>& mesh();
    const std::vector<char32_t>& glyphs();
    uint64_t rebuildCount() const { return rebuilds_; }

    void LateUpdate() override;
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    bool Stale() const;
    void Rebuild();

    std::shared_ptr<Mesh> mesh_;
    std::vector<char32_t> glyphs_;
    std::string builtText_;
    Color builtColor_;
    float builtSize_ = -1.0f;
    TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
    bool built_ = false;
    uint64_t rebuilds_ = 0;
};

} // namespace rs
