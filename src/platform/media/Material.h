#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/media/Texture.h"

namespace rs {

enum class ShaderKind {
    Opaque,
    Transparent,   // alpha blended, drawn after the opaque pass
    Cutout,        // a hard-edged shape in its texture's alpha (guide chevrons, decals)
};

// Where a surface goes in a frame. A cut-out is solid where its shape is: in a multisampled
// picture its alpha becomes the share of samples it covers (alpha-to-coverage), drawn with the
// solid things and writing depth, so its edges are smoothed like a polygon's whatever lies
// behind; in a single-sampled one it blends with the overlays, which keeps the edge soft too.
enum class DrawPass { Solid, Coverage, Blended };
DrawPass DrawPassFor(ShaderKind shader, bool multisampled);

// How a surface is drawn. Shared by every renderer that holds it (std::shared_ptr): changing a
// shared material changes all of them; MeshRenderer::material() hands out a private copy.
// "_Color" and "_MainTex" are the main colour and texture fields under their property names;
// any other name is a free float or colour property.
class Material {
public:
    explicit Material(std::string_view name = "Material", ShaderKind shader = ShaderKind::Opaque,
                      const Color& color = Color::white());

    static std::shared_ptr<Material> Create(std::string_view name, ShaderKind shader = ShaderKind::Opaque,
                                            const Color& color = Color::white());
    // A copy that shares the textures but nothing else.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    ShaderKind shader = ShaderKind::Opaque;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureOffset = Vector2::zero();
    Vector2 mainTextureScale = Vector2::one();

    void SetColor(std::string_view property, const Color& value);
    // An unknown property reads as black (colours) or 0 (floats), with a warning.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

} // namespace rs
