#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UIVertex.h"

namespace rs {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text label. Its mesh is one quad per visible glyph, lines 1.2 sizes apart, aligned in the
// widget's rectangle. Glyph advances come from the window's font once it is up, else a fixed
// 0.6 of the size, so a headless run lays text out as a window would, give or take the font.
// With `wrap` lines break at spaces (a word longer than the rectangle breaks where it must) to
// stay inside the rectangle's width; with `bestFit` the size shrinks, down to minFontSize,
// until the whole text fits the rectangle. Both are off by default: a label then lays its text
// out exactly as written. The layout is rebuilt lazily, only when the text, size, alignment,
// colour, options, rectangle or font changed, and every MeshModifier on the object then gets
// to recolour it.
class Text final : public Graphic {
public:
    static constexpr float advancePerSize = 0.6f;
    static constexpr float lineHeightPerSize = 1.2f;

    // A glyph's advance in screen pixels at a size in screen pixels.
    using AdvanceMeasure = std::function<float(char32_t codePoint, float pixelSize)>;
    // The renderer hands in its font's metrics; an empty measure goes back to the fixed advance.
    // Every label lays itself out again on its next use.
    static void SetAdvanceMeasure(AdvanceMeasure measure);
    static float Advance(char32_t codePoint, float pixelSize);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }
    int fontSize() const { return fontSize_; }
    // At least 1; the label never collapses to nothing or goes negative.
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = false;
    bool bestFit = false;
    int minFontSize = 10;

    // One laid-out line: bytes [begin, end) of the text, its width in screen pixels.
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0.0f;
    };
    const std::vector<Line>& lines();
    // The size the text is drawn at, in canvas units (fontSize unless best fit shrank it).
    int shownFontSize();
    // Screen pixels per size unit of the latest layout, and the drawn size in screen pixels.
    float drawnPixelSize();
    // Where the laid-out text lies, in screen pixels (empty text: a zero-size rect at the top).
    ScreenRect textBounds();
    // The laid-out text lies inside the rectangle (half a pixel of slack for rounding).
    bool fitsRect();

    // Four vertices per glyph: bottom-left, top-left, top-right, bottom-right.
    const std::vector<UIVertex>& vertices();
    std::size_t glyphCount() { return vertices().size() / 4; }
    // For effects whose own settings changed: the next vertices() rebuilds and re-applies them.
    void SetVerticesDirty() { dirty_ = true; }
    uint64_t rebuildCount() const { return rebuilds_; }

    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    void Update();
    void Layout(const ScreenRect& rect, float scale);
    // Breaks the text into lines at `pixelSize`; `maxWidth` <= 0 breaks only at newlines.
    void BreakLines(float pixelSize, float maxWidth, std::vector<Line>& out) const;
    void BuildMesh();

    std::string text_;
    int fontSize_ = 14;
    std::vector<Line> lines_;
    std::vector<UIVertex> vertices_;
    int shownSize_ = 14;
    float pixelSize_ = 14.0f;
    ScreenRect bounds_;
    // What the layout was built from.
    std::string builtText_;
    int builtSize_ = 0;
    TextAlignment builtAlignment_ = TextAlignment::UpperLeft;
    Color builtColor_;
    ScreenRect builtRect_;
    float builtScale_ = 0.0f;
    bool builtWrap_ = false, builtBestFit_ = false;
    int builtMinSize_ = 0;
    uint64_t builtMeasure_ = 0;
    bool dirty_ = true;
    uint64_t rebuilds_ = 0;
};

} // namespace rs
