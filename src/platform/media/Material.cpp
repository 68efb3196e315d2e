/*
 * Stores a material's settings by property name and picks the draw pass for its shader kind. The
 * main colour and texture names are routed to public fields, so setting them either way has the
 * same effect; other names live in one map per value type, created on first set. The same name can
 * therefore hold a colour and a float independently.
 */
#include "platform/media/Material.h"

#include "platform/core/Log.h"

namespace rs {

namespace {
constexpr std::string_view colorProperty = "_Color";
constexpr std::string_view textureProperty = "_MainTex";
} // namespace

Material::Material(std::string_view materialName, ShaderKind shaderKind, const Color& mainColor)
    : name(materialName), shader(shaderKind), color(mainColor) {}

DrawPass DrawPassFor(ShaderKind shader, bool multisampled) {
    switch (shader) {
    case ShaderKind::Opaque: return DrawPass::Solid;
    // Coverage needs several samples per pixel to express partial alpha, so a single-sampled
    // picture blends the cut-out instead.
    case ShaderKind::Cutout: return multisampled ? DrawPass::Coverage : DrawPass::Blended;
    case ShaderKind::Transparent: break;
    }
    return DrawPass::Blended;
}

std::shared_ptr<Material> Material::Create(std::string_view name, ShaderKind shader, const Color& color) {
    return std::make_shared<Material>(name, shader, color);
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == colorProperty) {
        color = value;
        return;
    }
    // The maps compare string views directly, so overwriting an existing property builds no
    // temporary string; only a new one allocates its key.
    auto it = colors_.find(property);
    if (it != colors_.end()) it->second = value;
    else colors_.emplace(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == colorProperty) return color;
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    Log::Warning("Material '", name, "' has no colour property '", property, "'");
    return Color::black();
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it != floats_.end()) it->second = value;
    else floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    if (it != floats_.end()) return it->second;
    Log::Warning("Material '", name, "' has no float property '", property, "'");
    return 0.0f;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == textureProperty) {
        mainTexture = std::move(texture);
        return;
    }
    // Storing a null texture still creates the entry, so HasProperty then reports the name as
    // present.
    textures_[std::string(property)] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == textureProperty) return mainTexture;
    auto it = textures_.find(property);
    // A missing texture reads as null without a warning, unlike a missing colour or float.
    return it != textures_.end() ? it->second : nullptr;
}

bool Material::HasProperty(std::string_view property) const {
    // The two main names count as present even while mainTexture is null.
    return property == colorProperty || property == textureProperty || colors_.contains(property) ||
           floats_.contains(property) || textures_.contains(property);
}

} // namespace rs
