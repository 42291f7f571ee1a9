/*
 * Keeps an NPC standing or walking to a point until it is hit. Each update decides from distance
 * and sensor whether to walk, turns the body and hands the decision to the animator; nothing here
 * changes the NPC's position directly. Init subscribes to the hit event and DeInit unsubscribes,
 * and a hit passes the NPC to the Smart controller with the hitter as its target.
 */
#include "city/SimpleHumanoidController.h"

#include "character/HitEntity.h"
#include "city/BaseNPC.h"
#include "city/BaseStatusNPC.h"
#include "city/DummyNPCSensor.h"
#include "city/SmartHumanoidController.h"
#include "foundation/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

void SimpleHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    // With its own position as the goal, the NPC stands until another point is set.
    MovePoint = controlledNPC->transform().position();
    isMoving = false;
    if (BaseStatusNPC* status = controlledNPC->StatusNpc.Get())
        status->OnHitEvent.Add(this, &SimpleHumanoidController::BecomeSmartOnHit);
}

void SimpleHumanoidController::DeInit() {
    if (BaseNPC* npc = CurrentControlledNpc.Get())
        if (BaseStatusNPC* status = npc->StatusNpc.Get())
            status->OnHitEvent.Remove(this, &SimpleHumanoidController::BecomeSmartOnHit);
    BaseControllerNPC::DeInit();
}

bool SimpleHumanoidController::SensorBlocks() const {
    const DummyNPCSensor* sensor = ObstacleSensor.Get();
    // Having no sensor counts as a clear way.
    return sensor && !sensor->CanMove();
}

void SimpleHumanoidController::UpdateMoving() {
    const BaseNPC* npc = CurrentControlledNpc.Get();
    isMoving =
        npc && Vec3::Distance(npc->transform().position(), MovePoint) > StoppingDistance && !SensorBlocks();
}

void SimpleHumanoidController::Update() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited() || !npc) return;
    UpdateMoving();
    // Runs whether or not the NPC walks, so it keeps turning while blocked or within the stopping
    // distance.
    Turn(sky::Time::deltaTime());
    if (sky::Animator* animator = npc->NPCAnimator.Get()) animator->SetBool("Walk", isMoving);
}

void SimpleHumanoidController::Turn(float deltaTime) {
    sky::Transform& t = CurrentControlledNpc->transform();
    const Vector3 at = t.position();
    // The point is taken at the NPC's own height, so the wanted heading is level.
    const Vector3 d = Vec3::Normalized(Vector3(MovePoint.x, at.y, MovePoint.z) - at);
    if (d == Vec3::zero) return; // standing on the point: no way to face
    const Vector3 forward = t.forward();
    // 0 facing the point, 1 facing away: the nearer the heading, the faster the last of the turn.
    const float b = 0.5f - 0.5f * Vec3::Dot(d, forward);
    // Avoids dividing by almost zero below; written as a negation, the test also rejects NaN.
    if (!(b > sky::Mathf::Epsilon)) return;
    // With RotateSpeed 1 and a frame of 0.02 s, a point straight to the side has b = 0.5 and
    // closes 4% of the angle; from b = 0.02 down the turn completes at once.
    const Vector3 turned = Vec3::Slerp(forward, d, std::min(RotateSpeed * deltaTime / b, 1.0f));
    if (Vec3::SqrMagnitude(turned) > 0.0f) t.SetForward(turned);
}

void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!npc) return;
    BaseControllerNPC* controller = nullptr;
    npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
    auto* smart = dynamic_cast<SmartHumanoidController*>(controller);
    // The cast also gives null for a null controller, so the hit adds no target unless a Smart
    // controller took over.
    if (!smart) return;
    smart->InitBackToDummyLogic();
    if (DebugLog_SimpleHumanoidController && GameManager::ShowDebugs)
        sky::Log::Info("Disturber: " + (disturber ? disturber->sceneObject()->name() : std::string("null")));
    smart->AddPersonalTarget(disturber);
}
