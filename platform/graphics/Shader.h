#pragma once
// Shaders by name. Headless, a shader is only a name with a level of detail; content registers the ones
// it authors, and a few plain ones always exist.

#include <string>

namespace sky {

class Shader {
public:
    const std::string& name() const { return m_name; }
    int maximumLOD = -1; // -1: no limit of its own
    // False when the global maximum level of detail is below this shader's own level.
    bool isSupported() const;
    int lod() const { return m_lod; }

    // The registered shader of that name, or null. The plain shaders "Standard", "Diffuse", "VertexLit",
    // "Unlit/Color", "Sprites/Default" and the interface's "UI/Default" always exist.
    static Shader* Find(const std::string& name);
    // Registers (or returns the already registered) shader of that name; `lod` is its level of detail.
    static Shader* Register(const std::string& name, int lod = 100);

    // A lasting identifier for a property name (the same name always gives the same one), and back; an
    // unknown identifier names nothing ("").
    static int PropertyToID(const std::string& name);
    static const std::string& PropertyName(int id);

    // The global maximum shader level of detail of the running engine (-1: no limit).
    static int globalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

    explicit Shader(std::string name, int lod) : m_name(std::move(name)), m_lod(lod) {}

private:
    std::string m_name;
    int m_lod;
};

} // namespace sky
