#pragma once
// Small worlds for the navigation tests: boxes on a ground slab, baked with 8 m tiles so that even these
// fixtures are several tiles wide.

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace navigation_test {

using namespace sky;

constexpr float kFrame = 1.0f / 30.0f;

// Distance seen from above (mesh heights are only as fine as the voxels).
inline float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A rectangle seen from above.
struct Footprint {
    float minX, maxX, minZ, maxZ;
    bool Contains(const Vector3& p) const { return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ; }
    // Whether the segment a-b passes through the rectangle.
    bool Crosses(const Vector3& a, const Vector3& b) const {
        for (int i = 0; i <= 100; ++i)
            if (Contains(a + (b - a) * (static_cast<float>(i) / 100.0f))) return true;
        return false;
    }
};

class NavigationTest : public ::testing::Test {
protected:
    Engine engine;
    NavigationBakeSettings settings;

    NavigationTest() {
        settings.tileSize = 32;
        settings.threads = 2;
    }

    NavigationWorld& world() { return engine.System<NavigationWorld>(); }

    SceneObject* Box(const std::string& name, const Vector3& center, const Vector3& size) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    // A slab whose top is at height 0.
    SceneObject* Ground(float sizeX, float sizeZ) { return Box("Ground", {0, -0.5f, 0}, {sizeX, 1, sizeZ}); }
    // A 3 m high wall over the rectangle.
    SceneObject* Wall(const std::string& name, const Footprint& f) {
        return Box(name, {(f.minX + f.maxX) / 2, 1.5f, (f.minZ + f.maxZ) / 2},
                   {f.maxX - f.minX, 3, f.maxZ - f.minZ});
    }
    void Bake() { ASSERT_TRUE(world().Bake(settings)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    // Whether the mesh covers the point (seen from above, at the height of the point).
    static bool OnMesh(const Vector3& p) {
        NavigationHit hit;
        return Navigation::SamplePosition(p, hit, 1.0f) && Flat(hit.position, p) < 0.05f;
    }
    NavigationAgent* Agent(const Vector3& at) {
        auto* o = SceneObject::Create("Agent");
        o->transform().SetPosition(at);
        return o->AddComponent<NavigationAgent>();
    }
};

} // namespace navigation_test
