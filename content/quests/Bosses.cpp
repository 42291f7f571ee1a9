/*
 * Registers the templates of two bosses and of the shots they release. A boss template first calls
 * BossBody for the shared components, then creates its release points, adds weapons with AddWeapon
 * and gives the list to BossShooting. Weapons name their shots by template, and the ring shot
 * names the rocket template in the same way. Timing comes from events in each weapon's attack
 * clip, while the animator controller is common to the bosses.
 */
#include "content/quests/Bosses.h"

#include "content/Content.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "quests/AIGraph.h"
#include "quests/BossAnimationController.h"
#include "quests/BossHitEntity.h"
#include "quests/BossManager.h"
#include "quests/BossMovment.h"
#include "quests/BossShooting.h"
#include "quests/BossShots.h"
#include "quests/StateController.h"

#include <memory>
#include <string>

using sky::SceneObject;
using sky::Vector3;
using namespace Game::Mission::Boss;

namespace content {

namespace {

// An attack clip: the boss winds up, the shot leaves at `release`, the action ends just before the clip does.
std::shared_ptr<sky::AnimationClip> AttackClip(const std::string& name, float length, float release) {
    // The release must fall between 0.05 and length - 0.05 for the events to come in order. The
    // smash, with length 1.2 and release 0.6, fires them at 0.05, 0.6 and 1.15.
    auto clip = sky::AnimationClip::Create(name, length);
    clip->AddEvent(0.05f, "StartAction");
    clip->AddEvent(release, "Action");
    clip->AddEvent(length - 0.05f, "EndAction");
    return clip;
}

// Locomotion, the action slot ("DummyAction", replaced by each attack's clip) and death.
std::shared_ptr<sky::AnimatorController> BossController() {
    // Built on the first call and then shared, so a change made to this object for one boss would
    // reach the others. DoAction leads from locomotion to the action slot, which returns by itself
    // once its clip has played through. Die can interrupt any state, and no transition leads back
    // from it.
    static std::shared_ptr<sky::AnimatorController> controller = [] {
        return sky::AnimatorControllerBuilder("Boss")
            .Float("Velocity")
            .Bool("DoAction")
            .Bool("Die")
            .Layer("Base")
            .State(BossAnimationController::LocomotionStateName,
                   sky::AnimationClip::Create("Boss_Locomotion", 1.0f, true))
            .Default()
            .State(BossAnimationController::ActionStateName,
                   sky::AnimationClip::Create(BossAnimationController::ActionAnimationClipName, 1.0f))
            .State("Die", sky::AnimationClip::Create("Boss_Die", 2.0f))
            .Transition(BossAnimationController::LocomotionStateName,
                        BossAnimationController::ActionStateName)
            .If("DoAction")
            .Transition(BossAnimationController::ActionStateName,
                        BossAnimationController::LocomotionStateName)
            .ExitTime(1.0f)
            .AnyState("Die")
            .If("Die")
            .Build();
    }();
    return controller;
}

// The values in which bosses differ. Templates fill it by position, and the three floats in a row
// would swap without a compile error: {"Brute", 1500, 3, 3} is health, then height, then speed.
struct BossLook {
    const char* graph;
    float health;
    float height;
    float speed;
};

// The body every boss shares; its weapons are added by its template.
void BossBody(SceneObject& o, const BossLook& look) {
    // Must run before a template sets its weapons, since the BossShooting that holds them is added
    // here.
    o.SetLayer(sky::LayerMask::NameToLayer("Character"));
    auto* capsule = o.AddComponent<sky::CapsuleCollider>();
    capsule->SetHeight(look.height);
    capsule->SetRadius(0.8f);
    // Half the height puts the capsule's foot at the object's origin: a height of 3 gives a centre
    // at 1.5 and a span from 0 to 3.
    capsule->SetCenter({0, look.height / 2, 0});
    // A kinematic body is not pushed by forces or gravity, which leaves movement to the scripts
    // and the agent.
    o.AddComponent<sky::RigidBody>()->SetKinematic(true);
    auto* agent = o.AddComponent<sky::NavigationAgent>();
    agent->speed = look.speed;
    agent->stoppingDistance = 1.5f;
    agent->radius = 0.5f;
    // The agent starts switched off and steers nothing until it is enabled.
    agent->SetEnabled(false);
    o.AddComponent<sky::Animator>(BossController());
    auto* entity = o.AddComponent<BossHitEntity>();
    entity->Faction = Faction::BossMafia;
    auto* eyes = SceneObject::Create("Eyes", &o);
    // Eye level scales with the boss: 2.55 for a height of 3, and 2.125 for 2.5.
    eyes->transform().SetLocalPosition({0, look.height * 0.85f, 0.5f});
    o.AddComponent<BossAnimationController>();
    o.AddComponent<BossMovment>();
    auto* shooting = o.AddComponent<BossShooting>();
    shooting->m_ShootingAudio = o.AddComponent<sky::AudioSource>();
    auto* brain = o.AddComponent<StateController>();
    brain->eyes = eyes;
    // The graph is fetched by name, so the name in BossLook has to match an existing graph.
    brain->m_AiGragh = AI::AIGraph::Get(look.graph);
    auto* manager = o.AddComponent<BossManager>();
    manager->m_HitEntityConfig.m_BaseHp = look.health;
}

// `from` must be a child of the boss being built, not of another instance, so that shots leave
// from the right body.
struct WeaponLook {
    float reload;
    std::shared_ptr<sky::AnimationClip> attack;
    const char* shotSound;
    SceneObject* from;
    const char* shot;
};

// A weapon that releases a copy of its shot template at `from` once per reload.
Smash* AddWeapon(SceneObject& o, const WeaponLook& look) {
    // The same component serves for blows and launchers alike; what the attack does is decided by
    // the shot template and the clip.
    auto* weapon = o.AddComponent<Smash>();
    weapon->reloadTime = look.reload;
    weapon->weaponAnimationClip = look.attack;
    weapon->weaponShotClip = sky::AudioClip::Create(look.shotSound, 1.0f);
    weapon->m_ShotPosition = look.from;
    // Only the template's name is kept here, so the weapon needs no shot object while the boss is
    // being built.
    weapon->m_ShotPrefab = look.shot;
    return weapon;
}

} // namespace

} // namespace content

CONTENT_REGISTER {
    using namespace content;
    sky::Engine::RegisterTemplate(BossTemplates::SmashShot,
                                  [](SceneObject& o) { o.AddComponent<SmashShot>(); });
    sky::Engine::RegisterTemplate(BossTemplates::Rocket, [](SceneObject& o) {
        auto* rocket = o.AddComponent<RocketShot>();
        auto* model = SceneObject::Create("Model", &o);
        auto* blast = SceneObject::Create("Explosion", &o);
        // The blast is hidden from the start, so a new rocket shows only its model. The shot holds
        // both children and can switch between them.
        blast->SetActive(false);
        rocket->m_Model = model;
        rocket->m_Explotion = blast;
    });
    sky::Engine::RegisterTemplate(BossTemplates::RocketRing, [](SceneObject& o) {
        // The ring is made of ordinary rockets, so a change to the Rocket template also changes
        // this attack.
        o.AddComponent<LaserRingShot>()->m_ShotPrefab = BossTemplates::Rocket;
    });
    sky::Engine::RegisterTemplate(BossTemplates::Brute, [](SceneObject& o) {
        BossBody(o, {"Brute", 1500.0f, 3.0f, 3.0f});
        auto* fist = SceneObject::Create("SmashPoint", &o);
        // The point is at ground level, 2 ahead of the boss and so outside its capsule of radius
        // 0.8.
        fist->transform().SetLocalPosition({0, 0, 2.0f});
        Smash* smash = AddWeapon(
            o, {2.0f, AttackClip("Boss_Smash", 1.2f, 0.6f), "Boss_SmashHit", fist, BossTemplates::SmashShot});
        // Smash pointers are stored as BossWeapon references, so other weapon types derived from
        // it can join the list.
        o.GetComponent<BossShooting>()->weapons = {sky::Ref<BossWeapon>(smash)};
    });
    sky::Engine::RegisterTemplate(BossTemplates::Gunner, [](SceneObject& o) {
        BossBody(o, {"Gunner", 1200.0f, 2.5f, 2.5f});
        auto* launcher = SceneObject::Create("Launcher", &o);
        // The launcher sits level with the top of the 2.5 high body and slightly forward.
        launcher->transform().SetLocalPosition({0, 2.5f, 0.6f});
        // Both weapons share the launcher and the launch sound but reload separately, at 3 for
        // single rockets and 8 for the ring, so the ring is the rarer attack.
        Smash* rockets = AddWeapon(o, {3.0f, AttackClip("Boss_Rocket", 1.0f, 0.5f), "Boss_RocketLaunch",
                                       launcher, BossTemplates::Rocket});
        Smash* ring = AddWeapon(o, {8.0f, AttackClip("Boss_RocketRing", 1.5f, 0.7f), "Boss_RocketLaunch",
                                    launcher, BossTemplates::RocketRing});
        o.GetComponent<BossShooting>()->weapons = {sky::Ref<BossWeapon>(rockets), sky::Ref<BossWeapon>(ring)};
    });
}
