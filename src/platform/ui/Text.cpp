#include "platform/ui/Text.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

const std::vector<UIVertex>& Text::vertices() {
    ScreenRect rect;
    float scale = 1.0f;
    if (UIRect* r = GetComponent<UIRect>()) {
        rect = r->screenRect();
        if (r->canvas()) scale = r->canvas()->scaleFactor();
    }
    if (dirty_ || builtText_ != text_ || builtSize_ != fontSize_ || builtAlignment_ != alignment ||
        builtColor_ != color || !(builtRect_ == rect) || builtScale_ != scale) {
        Rebuild(rect, scale);
    }
    return vertices_;
}

void Text::Rebuild(const ScreenRect& rect, float scale) {
    builtText_ = text_;   // reuses its buffer once it is large enough
    builtSize_ = fontSize_;
    builtAlignment_ = alignment;
    builtColor_ = color;
    builtRect_ = rect;
    builtScale_ = scale;
    dirty_ = false;
    ++rebuilds_;
    vertices_.clear();

    const float size = float(fontSize_) * scale;
    const float advance = size * advancePerSize, lineHeight = size * lineHeightPerSize;
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    int lines = 1;
    for (char c : text_) lines += c == '\n';
    const float blockHeight = float(lines) * lineHeight;
    float top = rect.yMax();
    if (row == 1) top = rect.yMax() - (rect.height - blockHeight) * 0.5f;
    else if (row == 2) top = rect.y + blockHeight;

    std::size_t i = 0;
    int line = 0;
    while (i <= text_.size()) {
        // One line: count its glyphs first so it can be aligned.
        std::size_t end = text_.find('\n', i);
        if (end == std::string::npos) end = text_.size();
        int glyphs = 0;
        for (std::size_t k = i; k < end; ++k) glyphs += !IsContinuation(text_[k]);
        const float width = float(glyphs) * advance;
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - width) * 0.5f;
        else if (column == 2) x = rect.xMax() - width;
        const float yTop = top - float(line) * lineHeight;
        const float yBottom = yTop - size;
        for (std::size_t k = i; k < end; ++k) {
            const char c = text_[k];
            if (IsContinuation(c)) continue;
            if (c != ' ' && c != '\t') {
                vertices_.push_back({{x, yBottom}, color});
                vertices_.push_back({{x, yTop}, color});
                vertices_.push_back({{x + advance, yTop}, color});
                vertices_.push_back({{x + advance, yBottom}, color});
            }
            x += advance;
        }
        ++line;
        i = end + 1;
    }

    for (const auto& c : gameObject()->components()) {
        auto* modifier = dynamic_cast<MeshModifier*>(c.get());
        if (!modifier) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        try {
            modifier->ModifyMesh(vertices_);
        } catch (const std::exception& e) {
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
}

void Text::ReflectState(FieldVisitor& v) {
    Graphic::ReflectState(v);
    v.ReadOnly("text", text_);
}

} // namespace rs
