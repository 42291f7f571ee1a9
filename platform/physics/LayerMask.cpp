/*
 * Translates between layer names and layer indices and combines names into bit masks. All lookups
 * read one constant table in which a name's position is its layer index. GetMask resolves each
 * name through NameToLayer and sets the bit of that index.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace sky {

namespace {
// One table for the whole game; slots 0-7 are the engine's, the rest the game's.
const std::array<const char*, LayerMask::kLayerCount>& LayerNames() {
    // Position is meaning here: inserting or moving an entry renumbers layers, and kDefaultRaycast
    // in the header relies on "Ignore Raycast" staying at index 2. Keep all 32 entries, because a
    // shorter list would end in null pointers, which neither the comparison nor the conversion to
    // std::string accepts.
    static const std::array<const char*, LayerMask::kLayerCount> names = {"Default",
                                                                          "TransparentFX",
                                                                          "Ignore Raycast",
                                                                          "",
                                                                          "Water",
                                                                          "UI",
                                                                          "",
                                                                          "",
                                                                          "SmallDynamic",
                                                                          "BigDynamic",
                                                                          "SimpleStaticObject",
                                                                          "ComplexStaticObject",
                                                                          "Character",
                                                                          "Player",
                                                                          "Terrain",
                                                                          "",
                                                                          "AmbiantSound",
                                                                          "TrafficPseudoObstacles",
                                                                          "CollisionSensor",
                                                                          "",
                                                                          "",
                                                                          "MiniMap",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          "",
                                                                          ""};
    return names;
}
} // namespace

// Linear search for an exact, case-sensitive match, so "Water" gives 4 and "water" gives -1.
// Should a name appear twice, the lowest index wins.
int LayerMask::NameToLayer(const std::string& name) {
    // An empty name is turned away before the search, so it cannot resolve to a slot.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i)
        if (name == names[static_cast<size_t>(i)]) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // The range check comes first because operator[] on the array does none.
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

// Returns bits, not an index: "Water" (4) and "UI" (5) give 16 + 32 = 48. Repeated names change
// nothing, and a list without a known name gives 0, a mask of no layers.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        // Skips the -1 of an unknown name, which is not a valid shift count.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

} // namespace sky
