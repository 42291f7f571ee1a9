// The city's props: a blast near the hero's crossing knocks the benches and bins of the nearby blocks
// loose and breaks a bus-stop sign, and a garden wall falls into its pieces.

#include "combat/Explosion.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/PoolManager.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/RigidBody.h"

#include "GameSceneFixture.h"

#include <vector>

namespace {

// Only objects whose whole parent chain is active are kept, so a prop under a switched-off parent
// is not picked as a target. The result may be empty, so callers check it before taking front().
template <class T> std::vector<T*> Live() {
    std::vector<T*> live;
    for (T* p : sky::FindObjectsOfType<T>())
        if (p->sceneObject()->activeInHierarchy()) live.push_back(p);
    return live;
}

// The pooled explosion is moved to its place before Init, which sets it off there. The offset is
// added in world axes, not in the target's own.
void BlastBeside(sky::SceneObject* target, const sky::Vector3& offset) {
    auto* blast = PoolManager::Instance().GetFromPool<Explosion>(content::VehicleTemplates::Explosion);
    ASSERT_NE(blast, nullptr);
    blast->transform().SetPosition(target->transform().position() + offset);
    blast->Init(nullptr, {});
}

TEST_F(GameSceneTest, ABlastKnocksTheCitysPropsLooseAndBreaksSignsAndWalls) {
    Seconds(2.0f);
    auto isBench = [](PseudoDynamicObject* p) { return p->sceneObject()->name().rfind("Bench_", 0) == 0; };
    PseudoDynamicObject* bench = nullptr;
    for (PseudoDynamicObject* p : Live<PseudoDynamicObject>())
        if (isBench(p)) bench = p;
    ASSERT_NE(bench, nullptr);
    // Copied before the blast, to measure how far the bench was thrown.
    const sky::Vector3 stood = bench->transform().position();
    BlastBeside(bench->sceneObject(), {-2.0f, 0.5f, 0.0f});
    // No frame runs between the blast and this check, so Init itself must have made the bench
    // dynamic. The sign and the wall below are checked at once in the same way.
    ASSERT_TRUE(bench->AlreadyDynamic());
    Seconds(0.5f);
    EXPECT_GT(sky::Vec3::Distance(bench->transform().position(), stood), 0.3f);

    std::vector<SimplePseudoDynamicObject*> signs = Live<SimplePseudoDynamicObject>();
    ASSERT_FALSE(signs.empty());
    SimplePseudoDynamicObject* sign = signs.front();
    BlastBeside(sign->sceneObject(), {0.0f, 0.0f, -2.0f});
    EXPECT_EQ(sign->GetComponent<sky::MeshFilter>()->sharedMesh, sign->BrokenMesh);

    std::vector<СompositePseudoDynamicObject*> walls = Live<СompositePseudoDynamicObject>();
    ASSERT_FALSE(walls.empty());
    СompositePseudoDynamicObject* wall = walls.front();
    ASSERT_TRUE(wall->FullObject()->sceneObject()->activeSelf());
    BlastBeside(wall->sceneObject(), {0.0f, 0.0f, -2.0f});
    // The wall swaps states: the whole object is switched off and its fragments are switched on.
    EXPECT_FALSE(wall->FullObject()->sceneObject()->activeSelf());
    for (const auto& piece : wall->Fragments())
        EXPECT_TRUE(piece->sceneObject()->activeSelf());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
