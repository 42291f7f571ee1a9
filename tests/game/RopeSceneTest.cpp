// The hero's rope in the city: bought as a power, it drags a crate in and flies him to a wall.

#include "camera/CameraManager.h"
#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/Rope.h"
#include "character/TargetManager.h"
#include "content/items/ItemCatalogue.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "platform/graphics/Camera.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include "GameSceneFixture.h"

namespace {

// A box of that layer centred on the rope crosshair's ray, `distance` along it.
sky::SceneObject* OnTheRopeRay(const char* name, float distance, const sky::Vector3& size,
                               const char* layer) {
    // The ray is taken from the camera as it stands at the call, so the box does not follow later
    // camera moves. Call this just before the shot.
    const sky::Camera* camera = CameraManager::Instance()->ViewCamera.Get();
    const sky::Ray ray = camera->ScreenPointToRay(TargetManager::Instance()->RopeAimPosition());
    auto* o = sky::SceneObject::Create(name);
    o->SetLayer(sky::LayerMask::NameToLayer(layer));
    o->transform().SetPosition(ray.GetPoint(distance));
    // The height is dropped from the direction, so the box faces along the ray but stays upright
    // even when the camera looks up or down.
    o->transform().SetRotation(sky::Quat::LookRotation({ray.direction.x, 0, ray.direction.z}));
    o->AddComponent<sky::BoxCollider>()->SetSize(size);
    return o;
}

class RopeSceneTest : public GameSceneTest {
protected:
    // The button is held for two frames so that an update can see it pressed. No frame runs after
    // the release, so callers see the state the shot left.
    void PressRope() {
        sky::VirtualInput::SetButtonDown("ShootRope");
        Seconds(2 * kFrame);
        sky::VirtualInput::SetButtonUp("ShootRope");
    }
};

TEST_F(RopeSceneTest, TheRopeDragsACrateInAndFliesTheHeroToAWall) {
    Player* hero = PlayerManager::Find()->Hero();
    ASSERT_NE(hero, nullptr);
    auto* motor = hero->GetComponent<AnimationController>();
    Rope* rope = hero->GetComponentInChildren<Rope>();
    ASSERT_NE(rope, nullptr);
    // Wall climbing is enabled along with the rope because the flight to the wall ends in a climb.
    for (int id : {content::ItemIds::Rope, content::ItemIds::WallClimb})
        dynamic_cast<GameItemAbility*>(ItemsManager::Instance()->GetItem(id))->Enable();
    Seconds(1.5f);
    ASSERT_EQ(motor->ShootRopeButtons.size(), 1u);
    EXPECT_TRUE(motor->ShootRopeButtons[0]->activeSelf());

    sky::SceneObject* crate = OnTheRopeRay("Crate", 15.0f, {1, 1, 1}, "SmallDynamic");
    auto* body = crate->AddComponent<sky::RigidBody>();
    body->SetMass(40.0f);
    body->SetUseGravity(false); // it hangs on the ray until pulled
    // Measured from the hero and not from the camera, so it is not simply the 15 m along the ray.
    const float before = sky::Vec3::Distance(crate->transform().position(), hero->transform().position());
    PressRope();
    EXPECT_TRUE(rope->RopeEnabled());
    EXPECT_EQ(rope->MovingTarget(), crate);
    Seconds(0.8f);
    EXPECT_LT(sky::Vec3::Distance(crate->transform().position(), hero->transform().position()),
              before - 2.0f);
    // Removed so that it cannot catch the second shot before the wall does.
    sky::Destroy(crate);

    // The player looks up at a building front: the crosshair goes to the top of the screen.
    TargetManager* aim = TargetManager::Instance();
    const sky::Camera* camera = CameraManager::Instance()->ViewCamera.Get();
    // Both positions move together so that the drawn crosshair and the rope's aim agree. Screen
    // height counts from the bottom: on a 1080 pixel screen this is 972.
    aim->crosshairImagePosition =
        aim->ropeAimPosition = {camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.9f, 0};
    Seconds(1.0f);
    // Placed only after the second of frames above, so that it lies on the ray the next shot uses.
    // It reaches 20 m above and below the point aimed at.
    OnTheRopeRay("Wall", 25.0f, {20, 40, 1}, "ComplexStaticObject");
    PressRope();
    EXPECT_TRUE(motor->IsRopeFlying());
    bool flew = false;
    // Runs until the hero climbs, for at most 150 frames, so a failed flight ends in a failed
    // check and not an endless loop. Flying is a passing state, over by the time he climbs, so it
    // is noted frame by frame.
    for (int i = 0; i < 150 && !motor->IsWallClimbing(); ++i) {
        engine->Frame(kFrame);
        flew = flew || motor->CurrentRopeState() == AnimationController::RopeShootState::Flying;
    }
    EXPECT_TRUE(flew);
    EXPECT_TRUE(motor->IsWallClimbing());
    EXPECT_FALSE(rope->RopeEnabled());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
