/*
 * Turns a string into lines and glyph quads in screen pixels, and only when something asks for
 * them. The layout accessors call Update, which compares the inputs with those of the last build
 * and on a difference runs Layout and then BuildMesh. Layout picks the font size, breaks the text
 * into byte ranges and places the block; BuildMesh walks the same ranges and then lets mesh
 * effects change the vertices. BuildMesh relies on the lines, pixel size and bounds that Layout
 * leaves behind, so their order is fixed.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

// One measure shared by all labels. As a local static it is constructed on first use, so it can be
// set even while other globals are being initialised.
Text::AdvanceMeasure& Measure() {
    static Text::AdvanceMeasure measure;
    return measure;
}
// Bumped whenever the measure changes, so every label notices its layout is out of date.
uint64_t measureGeneration = 1;

bool IsBlank(char32_t cp) { return cp == ' ' || cp == '\t'; }

// Tolerance in pixels, so small rounding errors in summed widths neither wrap nor shrink a text
// that just fits.
constexpr float slack = 0.5f;

} // namespace

void Text::SetAdvanceMeasure(AdvanceMeasure measure) {
    Measure() = std::move(measure);
    ++measureGeneration;
}

float Text::Advance(char32_t codePoint, float pixelSize) {
    // A tab stands for four spaces, as it always has on these labels.
    const float factor = codePoint == '\t' ? 4.0f : 1.0f;
    const char32_t cp = codePoint == '\t' ? U' ' : codePoint;
    // With no measure set, or when it answers with a negative or non-finite number, the width is
    // estimated from the font size below.
    if (const AdvanceMeasure& m = Measure()) {
        const float a = m(cp, pixelSize);
        if (std::isfinite(a) && a >= 0.0f) return a * factor;
    }
    return pixelSize * advancePerSize * factor;
}

void Text::Update() {
    ScreenRect rect;
    float scale = 1.0f;
    if (UIRect* r = GetComponent<UIRect>()) {
        rect = r->screenRect();
        if (r->canvas()) scale = r->canvas()->scaleFactor() * r->drawScale();
    }
    // Members such as alignment and wrap can be written directly, so changes are found by
    // comparing rather than by being told. The rect counts too: the vertices hold screen
    // positions, so a label that only moves is also rebuilt.
    if (dirty_ || builtText_ != text_ || builtSize_ != fontSize_ || builtAlignment_ != alignment ||
        builtColor_ != color || !(builtRect_ == rect) || builtScale_ != scale || builtWrap_ != wrap ||
        builtBestFit_ != bestFit || builtMinSize_ != minFontSize || builtMeasure_ != measureGeneration) {
        Layout(rect, scale);
        BuildMesh();
    }
}

// The reference is to the label's own list, which the next rebuild overwrites.
const std::vector<Text::Line>& Text::lines() {
    Update();
    return lines_;
}
int Text::shownFontSize() {
    Update();
    return shownSize_;
}
float Text::drawnPixelSize() {
    Update();
    return pixelSize_;
}
ScreenRect Text::textBounds() {
    Update();
    return bounds_;
}
bool Text::fitsRect() {
    Update();
    // An empty text still has one empty line with a height, which would fail the test below in a
    // very low rect.
    if (text_.empty()) return true;
    return bounds_.x >= builtRect_.x - slack && bounds_.xMax() <= builtRect_.xMax() + slack &&
           bounds_.y >= builtRect_.y - slack && bounds_.yMax() <= builtRect_.yMax() + slack;
}

const std::vector<UIVertex>& Text::vertices() {
    Update();
    return vertices_;
}

void Text::BreakLines(float pixelSize, float maxWidth, std::vector<Line>& out) const {
    out.clear();
    const std::string_view s = text_;
    std::size_t start = 0;
    // `<=` gives an empty text one empty line and keeps the one after a final newline: "a\n"
    // becomes the ranges 0 to 1 and 2 to 2.
    while (start <= s.size()) {
        std::size_t stop = s.find('\n', start);
        if (stop == std::string_view::npos) stop = s.size();
        // Greedy breaking inside one paragraph: a line ends at the last space that keeps it
        // inside maxWidth; a single word too long for a line breaks at the glyph that overflows.
        Line line{start, start, 0.0f};
        float width = 0.0f;         // up to the current position
        std::size_t breakAt = std::string_view::npos;   // the last space of the line
        float widthAtBreak = 0.0f;  // the line's width without that space
        std::size_t i = start;
        while (i < stop) {
            // utf8::Next moves i past the glyph, so its first byte is kept here for breaking in
            // front of it.
            const std::size_t at = i;
            const char32_t cp = utf8::Next(s, i);
            const float advance = Advance(cp, pixelSize);
            if (IsBlank(cp)) {
                // Only the first blank of a run records the width, so the whole run is left out of
                // it; later blanks just move breakAt. Adding 1 finds the neighbour because a space
                // or tab is one byte.
                if (at > line.begin && (breakAt == std::string_view::npos || breakAt + 1 != at)) {
                    widthAtBreak = width;
                }
                breakAt = at;
                width += advance;
                continue;
            }
            // Requiring `at` to be past the line's start leaves at least one glyph on a line, so a
            // width narrower than a glyph cannot loop for ever. A maxWidth of 0 means no wrapping.
            if (maxWidth > 0.0f && width + advance > maxWidth + slack && at > line.begin) {
                // With 10 pixels per glyph and a maxWidth of 100, "aaaaa bbbbbb" overflows at the
                // fifth b. The line ends at the space with width 50, and i goes back to the first
                // b, so the whole word is measured again on the next line.
                if (breakAt != std::string_view::npos && breakAt > line.begin) {
                    // Back to the last space; the next line starts after the run of spaces.
                    std::size_t next = breakAt;
                    while (next < stop && IsBlank(char32_t(static_cast<unsigned char>(s[next])))) ++next;
                    line.end = breakAt;
                    while (line.end > line.begin && IsBlank(char32_t(static_cast<unsigned char>(s[line.end - 1])))) --line.end;
                    line.width = widthAtBreak;
                    out.push_back(line);
                    line = {next, next, 0.0f};
                    i = next;
                } else {
                    line.end = at;
                    line.width = width;
                    out.push_back(line);
                    line = {at, at, 0.0f};
                    i = at;
                }
                width = 0.0f;
                breakAt = std::string_view::npos;
                continue;
            }
            width += advance;
            line.end = i;
            line.width = width;
        }
        // Spaces at the end of a paragraph are kept as written (a label may pad with them).
        line.end = stop;
        // This width includes the trailing spaces, so they shift centred and right-aligned text
        // and count when fitting.
        line.width = width;
        out.push_back(line);
        start = stop + 1;
    }
}

void Text::Layout(const ScreenRect& rect, float scale) {
    builtText_ = text_;   // reuses its buffer once it is large enough
    builtSize_ = fontSize_;
    builtAlignment_ = alignment;
    builtColor_ = color;
    builtRect_ = rect;
    builtScale_ = scale;
    builtWrap_ = wrap;
    builtBestFit_ = bestFit;
    builtMinSize_ = minFontSize;
    builtMeasure_ = measureGeneration;
    // Cleared before the mesh is built, so a dirty_ set while BuildMesh runs leads to another
    // rebuild at the next Update.
    dirty_ = false;
    ++rebuilds_;

    const float maxWidth = wrap ? rect.width : 0.0f;
    // Judges the lines as they were last broken, so BreakLines must have run with the same pixel
    // size.
    auto fits = [&](float pixelSize) {
        if (float(lines_.size()) * pixelSize * lineHeightPerSize > rect.height + slack) return false;
        for (const Line& l : lines_) {
            if (l.width > rect.width + slack) return false;
        }
        return true;
    };
    shownSize_ = fontSize_;
    BreakLines(float(shownSize_) * scale, maxWidth, lines_);
    if (bestFit && !text_.empty()) {
        // Largest size that fits, one size unit at a time: labels are short and this runs
        // only when something about the label changed.
        const int smallest = std::clamp(minFontSize, 1, fontSize_);
        // Lines are broken again at each size because smaller glyphs wrap differently. At the
        // smallest size the loop stops even if the text still overflows.
        while (shownSize_ > smallest && !fits(float(shownSize_) * scale)) {
            --shownSize_;
            BreakLines(float(shownSize_) * scale, maxWidth, lines_);
        }
    }
    pixelSize_ = float(shownSize_) * scale;

    const float lineHeight = pixelSize_ * lineHeightPerSize;
    const float blockHeight = float(lines_.size()) * lineHeight;
    // Depends on the enum listing its values in rows of three: 5 gives column 2 and row 1,
    // right-aligned at middle height.
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    float top = rect.yMax();
    if (row == 1) top = rect.yMax() - (rect.height - blockHeight) * 0.5f;
    else if (row == 2) top = rect.y + blockHeight;
    // The extent starts inside out, so the first line's edges replace both values.
    float left = rect.xMax(), right = rect.x;
    for (const Line& l : lines_) {
        const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - l.width) * 0.5f : rect.xMax() - l.width;
        left = std::min(left, x);
        right = std::max(right, x + l.width);
    }
    if (right < left) left = right = rect.x;
    bounds_ = {left, top - blockHeight, right - left, blockHeight};
}

void Text::BuildMesh() {
    vertices_.clear();
    const std::string_view s = text_;
    const ScreenRect& rect = builtRect_;
    const float lineHeight = pixelSize_ * lineHeightPerSize;
    const int column = int(alignment) % 3;
    const float top = bounds_.yMax();
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        const Line& l = lines_[n];
        // Must match the x computed in Layout, or the glyphs would no longer lie within bounds_.
        float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - l.width) * 0.5f : rect.xMax() - l.width;
        const float yTop = top - float(n) * lineHeight;
        // A quad is as high as the font size, while lines are a line height apart.
        const float yBottom = yTop - pixelSize_;
        for (std::size_t i = l.begin; i < l.end;) {
            const char32_t cp = utf8::Next(s, i);
            const float advance = Advance(cp, pixelSize_);
            // Blanks move x but make no quad, so mesh effects get four vertices per visible glyph,
            // not per character.
            if (!IsBlank(cp)) {
                vertices_.push_back({{x, yBottom}, color});
                vertices_.push_back({{x, yTop}, color});
                vertices_.push_back({{x + advance, yTop}, color});
                vertices_.push_back({{x + advance, yBottom}, color});
            }
            x += advance;
        }
    }

    // Effects run in component order, each on the vertices the one before it left.
    for (const auto& c : gameObject()->components()) {
        auto* modifier = dynamic_cast<MeshModifier*>(c.get());
        if (!modifier) continue;
        // An effect that is not a Behaviour has no enabled flag and is run regardless.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        try {
            modifier->ModifyMesh(vertices_);
        } catch (const std::exception& e) {
            // Later effects still run, on whatever the failed one left in the vertices.
            Log::Error("Mesh effect on '", name(), "' failed: ", e.what());
        }
    }
}

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text_);
    v.Property("fontSize", [this] { return fontSize_; }, [this](int s) { SetFontSize(s); });
    v.Property("alignment", [this] { return int(alignment); }, [this](int a) {
        if (a >= 0 && a <= int(TextAlignment::LowerRight)) alignment = TextAlignment(a);
        else Log::Warning("Text '", name(), "': no alignment ", a);
    });
    v.Field("wrap", wrap);
    v.Field("bestFit", bestFit);
    v.Property("minFontSize", [this] { return minFontSize; }, [this](int s) { minFontSize = std::max(1, s); });
}

void Text::ReflectState(FieldVisitor& v) {
    Graphic::ReflectState(v);
    v.ReadOnly("text", text_);
    // These calls may trigger a layout. Without wrapping or best fit both numbers follow from the
    // text and font size alone, so they are left out.
    if (wrap || bestFit) {
        v.ReadOnly("lineCount", int(lines().size()));
        v.ReadOnly("shownFontSize", shownFontSize());
    }
}

} // namespace rs
