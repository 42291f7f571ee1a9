#pragma once
// The 32 named layers of the scene and masks made of them.

#include <initializer_list>
#include <string>

namespace sky {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;
    // Index of a named layer, or -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    // Name of a layer index, or "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    template <class... Names> static int GetMask(const Names&... names) {
        return GetMask({std::string(names)...});
    }
};

namespace Layers {
inline constexpr int kAll = ~0;
inline constexpr int kDefaultRaycast = ~(1 << 2); // every layer but "Ignore Raycast"
} // namespace Layers

} // namespace sky
