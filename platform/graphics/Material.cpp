/*
 * Implements the property maps behind materials and property blocks. The getters go through
 * Lookup, which never inserts, so reading an unset name doesn't make HasProperty true. Integer
 * identifiers are turned back into names first, so both forms reach the same entry.
 */
#include "platform/graphics/Material.h"

#include "platform/graphics/Shader.h"

#include <stdexcept>

namespace sky {

namespace {
template <class M, class T> T Lookup(const M& map, const std::string& name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
} // namespace

float MaterialProperties::GetFloat(const std::string& name) const {
    return Lookup(m_floats, name, 0.0f);
}
Color MaterialProperties::GetColor(const std::string& name) const {
    return Lookup(m_colors, name, Color::Clear());
}
Vector4 MaterialProperties::GetVector(const std::string& name) const {
    return Lookup(m_vectors, name, Vector4(0.0f));
}
Vector2 MaterialProperties::GetTextureOffset(const std::string& name) const {
    return Lookup(m_textureOffsets, name, Vector2(0.0f));
}
Vector2 MaterialProperties::GetTextureScale(const std::string& name) const {
    return Lookup(m_textureScales, name, Vector2(1.0f));
}
std::string MaterialProperties::GetTexture(const std::string& name) const {
    return Lookup(m_textures, name, std::string());
}

void MaterialProperties::SetFloat(int id, float v) {
    SetFloat(Shader::PropertyName(id), v);
}
float MaterialProperties::GetFloat(int id) const {
    return GetFloat(Shader::PropertyName(id));
}

// A stored value equal to the fallback still counts: after SetFloat(name, 0) this is true.
bool MaterialProperties::HasProperty(const std::string& name) const {
    return m_floats.count(name) || m_colors.count(name) || m_vectors.count(name) ||
           m_textureOffsets.count(name) || m_textureScales.count(name) || m_textures.count(name);
}

bool MaterialProperties::isEmpty() const {
    return m_floats.empty() && m_colors.empty() && m_vectors.empty() && m_textureOffsets.empty() &&
           m_textureScales.empty() && m_textures.empty();
}

// Replaces only the property maps. On a Material the shader, keywords and render queue stay, but
// "_Color" goes too and then reads as transparent black.
void MaterialProperties::Clear() {
    *this = MaterialProperties();
}

Material::Material(Shader* s) : name(s ? s->name() : std::string()), shader(s) {
    SetColor(Color::White());
}

// The delegated constructor has already set `shader` when the body runs, so the check sees the
// result of Find.
Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {
    if (!shader) throw std::invalid_argument("Shader not found: " + shaderName);
}

} // namespace sky
