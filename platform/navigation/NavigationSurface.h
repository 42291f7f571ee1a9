#pragma once
// Bakes the navigation mesh of the loaded scenes when it starts (and on Bake); its mesh goes when it does.

#include "platform/core/Component.h"
#include "platform/navigation/NavigationWorld.h"

namespace sky {

class NavigationSurface final : public Component {
public:
    NavigationBakeSettings settings;

    bool Bake();
    // What the last bake of this surface made.
    const NavigationBakeReport& report() const { return m_report; }

    void Start() override;
    void OnDestroy() override;

private:
    NavigationBakeReport m_report;
};

// Paints the mesh inside a box (local to its object) with an area when the mesh is baked.
class NavigationAreaVolume final : public Component {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    int area = Navigation::kGroundArea;
};

} // namespace sky
