/*
 * Turns a string into a mesh with one quad per drawn glyph. The text is decoded to code points,
 * split into lines, laid out from the anchor and written into one reused Mesh. The accessors and
 * LateUpdate first compare the public fields with a snapshot from the last build, so callers can
 * change fields without telling the label. The mesh and the glyph list are filled in the same pass
 * and must stay in step.
 */
#include "platform/kits/TextMeshLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"

namespace rs {

namespace {

// UTF-8 to code points; a broken sequence shows as one replacement glyph per bad byte rather
// than swallowing the text after it.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence. For E2 82 AC, extra is 2 and cp goes 0x2, 0x82, 0x20AC.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // Needs the whole sequence inside the string, so the loop below cannot read past the end.
        // A string ending in E2 82 gives two replacement glyphs.
        bool ok = extra >= 0 && i + std::size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((n >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

// Column and Row rely on the order of TextAnchor, three per row: MiddleRight is 5, so column 2 and
// row 1.
int Column(TextAnchor a) { return int(a) % 3; }   // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return int(a) / 3; }      // 0 upper, 1 middle, 2 lower

} // namespace

bool TextMeshLabel::Stale() const {
    // built_ forces the first build even when the fields happen to equal the snapshot's initial
    // values.
    return !built_ || builtText_ != text || builtSize_ != characterSize || builtAnchor_ != anchor ||
           builtColor_.r != color.r || builtColor_.g != color.g || builtColor_.b != color.b || builtColor_.a != color.a;
}

const std::shared_ptr<Mesh>& TextMeshLabel::mesh() {
    if (Stale()) Rebuild();
    return mesh_;
}

const std::vector<char32_t>& TextMeshLabel::glyphs() {
    if (Stale()) Rebuild();
    return glyphs_;
}

void TextMeshLabel::Rebuild() {
    // The Mesh is created once and refilled afterwards, so a pointer handed out earlier shows the
    // new text too.
    if (!mesh_) mesh_ = std::make_shared<Mesh>("TextMeshLabel");
    builtText_ = text;
    builtSize_ = characterSize;
    builtAnchor_ = anchor;
    builtColor_ = color;
    built_ = true;
    ++rebuilds_;

    // Split into lines of code points.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t cp : Decode(text)) {
        if (cp == U'\n') lines.emplace_back();
        else if (cp != U'\r') lines.back().push_back(cp);
    }

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    glyphs_.clear();
    // A NaN, infinite or non-positive size becomes 0, which skips the layout and leaves an empty
    // mesh and glyph list.
    const float size = std::isfinite(characterSize) && characterSize > 0.0f ? characterSize : 0.0f;
    if (size > 0.0f) {
        const float advance = advancePerSize * size;
        const float lineHeight = lineHeightPerSize * size;
        // With size 0.1, two lines and MiddleCenter, the block is 0.24 high and top is 0.12, so
        // the lines have their bottoms at 0 and -0.12.
        const float blockHeight = lineHeight * float(lines.size());
        const int row = Row(anchor), column = Column(anchor);
        // Top of the block relative to the origin.
        const float top = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const float width = advance * float(lines[l].size());
            const float left = column == 0 ? 0.0f : column == 1 ? -width * 0.5f : -width;
            // The glyph box is the lower `size` of the line, the rest is the gap between lines.
            const float bottom = top - lineHeight * float(l + 1);
            for (std::size_t g = 0; g < lines[l].size(); ++g) {
                const char32_t cp = lines[l][g];
                // Blanks get no quad and no glyphs_ entry, but g still counts them, so the next
                // glyph keeps its place.
                if (cp == U' ' || cp == U'\t') continue;
                const float x0 = left + advance * float(g), x1 = x0 + advance;
                const float y0 = bottom, y1 = bottom + size;
                const uint32_t base = uint32_t(vertices.size());
                vertices.insert(vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
                uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
                colors.insert(colors.end(), 4, color);
                // Clockwise seen from -Z, the side the label is read from.
                triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                glyphs_.push_back(cp);
            }
        }
    }
    mesh_->Clear();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetUVs(std::move(uv));
    mesh_->SetColors(colors);
    mesh_->SetTriangles(std::move(triangles));
    // Sized from the mesh because the local vertex list has been moved from; this must therefore
    // follow SetVertices.
    std::vector<Vector3> normals(mesh_->vertexCount(), Vector3(0.0f, 0.0f, -1.0f));
    mesh_->SetNormals(std::move(normals));
}

void TextMeshLabel::LateUpdate() {
    if (Stale()) Rebuild();
    // Looked up on each call, so a MeshFilter added later still receives the mesh.
    if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh() != mesh_) filter->SetSharedMesh(mesh_);
}

void TextMeshLabel::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("text", text);
    v.Field("color", color);
    v.Field("characterSize", characterSize);
    v.Field("anchor", anchor);
}

void TextMeshLabel::ReflectState(FieldVisitor& v) { v.ReadOnly("text", text); }

} // namespace rs
