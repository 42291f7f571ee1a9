#pragma once
// Materials and property blocks: named colour, float, vector and texture-placement properties. A
// material is a shared object; renderers hold it by shared pointer and its identity matters (a renderer's
// `material` is its own copy, its `sharedMaterial` the one it shares with others).

#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace sky {

class Shader;

// The property store behind materials and property blocks. Unset values read as zero (a colour as
// transparent black), texture scales as (1, 1).
class MaterialProperties {
public:
    void SetFloat(const std::string& name, float v) { m_floats[name] = v; }
    float GetFloat(const std::string& name) const;
    // By a property identifier of Shader::PropertyToID.
    void SetFloat(int id, float v);
    float GetFloat(int id) const;
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(const std::string& name, const Color& c) { m_colors[name] = c; }
    Color GetColor(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& v) { m_vectors[name] = v; }
    Vector4 GetVector(const std::string& name) const;
    void SetTextureOffset(const std::string& name, const Vector2& v) { m_textureOffsets[name] = v; }
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, const Vector2& v) { m_textureScales[name] = v; }
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTexture(const std::string& name, const std::string& texture) { m_textures[name] = texture; }
    std::string GetTexture(const std::string& name) const;
    // Whether any kind of property of that name was set.
    bool HasProperty(const std::string& name) const;
    bool isEmpty() const;
    void Clear();

private:
    friend class Renderer;
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, Vector4> m_vectors;
    std::map<std::string, Vector2> m_textureOffsets, m_textureScales;
    std::map<std::string, std::string> m_textures;
};

class Material : public MaterialProperties {
public:
    // A material of that shader with a white "_Color". A null shader stands for a missing one.
    explicit Material(Shader* shader);
    // Throws std::invalid_argument when no shader of that name is registered.
    explicit Material(const std::string& shaderName);
    // A copy with the same shader and properties (a new identity).
    Material(const Material& other) = default;
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(const std::string& shaderName) {
        return std::make_shared<Material>(shaderName);
    }

    std::string name;
    Shader* shader = nullptr;
    int renderQueue = 2000;

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { MaterialProperties::SetColor("_Color", c); }
    using MaterialProperties::SetColor;
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }
    // Copies every property of `other` (not the shader).
    void CopyPropertiesFrom(const Material& other) { MaterialProperties::operator=(other); }

    // Shader keywords: named variants switched on per material.
    void EnableKeyword(const std::string& keyword) { m_keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { m_keywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return m_keywords.count(keyword) != 0; }

private:
    std::set<std::string> m_keywords;
};

// Per-renderer overrides that leave the shared material untouched.
class MaterialOverrides : public MaterialProperties {};

} // namespace sky
