#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UIVertex.h"

namespace rs {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text label. Its mesh is one quad per visible glyph at a fixed advance (0.6 of the font
// size, lines 1.2 apart), aligned in the widget's rectangle; the renderer swaps in real glyph
// metrics later, effects only see four coloured corners per glyph. The mesh is rebuilt lazily,
// only when the text, size, alignment, colour or rectangle changed, and every MeshModifier on
// the object then gets to recolour it.
class Text final : public Graphic {
public:
    static constexpr float advancePerSize = 0.6f;
    static constexpr float lineHeightPerSize = 1.2f;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }
    int fontSize() const { return fontSize_; }
    // At least 1; the label never collapses to nothing or goes negative.
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAlignment alignment = TextAlignment::UpperLeft;

    // Four vertices per glyph: bottom-left, top-left, top-right, bottom-right.
    const std::vector<UIVertex>& vertices();
    std::size_t glyphCount() { return vertices().size() / 4; }
    // For effects whose own settings changed: the next vertices() rebuilds and re-applies them.
    void SetVerticesDirty() { dirty_ = true; }
    uint64_t rebuildCount() const { return rebuilds_; }

    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    void Rebuild(const ScreenRect& rect, float scale);

    std::string text_;
    int fontSize_ = 14;
    std::vector<UIVertex> vertices_;
    // What the mesh was built from.
    std::string builtText_;
    int builtSize_ = 0;
    TextAlignment builtAlignment_ = TextAlignment::UpperLeft;
    Color builtColor_;
    ScreenRect builtRect_;
    float builtScale_ = 0.0f;
    bool dirty_ = true;
    uint64_t rebuilds_ = 0;
};

} // namespace rs
