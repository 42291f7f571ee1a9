/*
 * Keeps one process-wide table of shaders and property identifiers, created on first use and
 * guarded by a mutex. The limit on level of detail is kept apart from it, in the current
 * GraphicsState, so the same shader can be supported under one state and not under another.
 */
#include "platform/graphics/Shader.h"

#include "platform/graphics/GraphicsState.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace sky {

namespace {
struct Registry {
    std::mutex mutex;
    // Held by pointer and not removed here, so a Shader* handed out stays valid as the map grows.
    std::map<std::string, std::unique_ptr<Shader>> shaders;
    std::map<std::string, int> propertyIds;
    std::deque<std::string> propertyNames; // a deque, so names handed out stay in place
    Registry() {
        for (const char* n :
             {"Standard", "Diffuse", "VertexLit", "Unlit/Color", "Sprites/Default", "UI/Default"})
            shaders.emplace(n, std::make_unique<Shader>(n, 100));
    }
};
Registry& Shaders() {
    static Registry r;
    return r;
}
} // namespace

Shader* Shader::Find(const std::string& name) {
    auto& r = Shaders();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(name);
    return it == r.shaders.end() ? nullptr : it->second.get();
}

Shader* Shader::Register(const std::string& name, int lod) {
    auto& r = Shaders();
    std::lock_guard lock(r.mutex);
    auto& slot = r.shaders[name];
    // An existing shader keeps its level: registering "Standard" with 300 still returns the one
    // with 100.
    if (!slot) slot = std::make_unique<Shader>(name, lod);
    return slot.get();
}

int Shader::PropertyToID(const std::string& name) {
    auto& r = Shaders();
    std::lock_guard lock(r.mutex);
    // The next identifier is the number of names so far: the first name gets 0, the second 1. Each
    // identifier is thus also the name's position in propertyNames.
    auto [it, added] = r.propertyIds.emplace(name, static_cast<int>(r.propertyNames.size()));
    if (added) r.propertyNames.push_back(name);
    return it->second;
}

const std::string& Shader::PropertyName(int id) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    auto& r = Shaders();
    std::lock_guard lock(r.mutex);
    if (id < 0 || id >= static_cast<int>(r.propertyNames.size())) return none;
    return r.propertyNames[static_cast<size_t>(id)];
}

bool Shader::isSupported() const {
    int global = globalMaximumLOD();
    // A negative limit means none. With a global limit of 200, a shader of level 300 fails and one
    // of level 200 passes on to its own limit.
    if (global >= 0 && m_lod > global) return false;
    return maximumLOD < 0 || m_lod <= maximumLOD;
}

int Shader::globalMaximumLOD() {
    return GraphicsState::Current().shaderMaximumLOD;
}

void Shader::SetGlobalMaximumLOD(int lod) {
    GraphicsState::Current().shaderMaximumLOD = lod;
}

} // namespace sky
