/*
 * Holds two sets of references, one to the default body and one to the current body, and swaps the
 * hero between them. Awake takes the scene's hero as both. SwitchPlayer takes the old body out of
 * its seat and ragdoll, builds the new body in its place, then has PlayerSetuper, the body's
 * initializer and the camera follow it; ResetPlayer runs the same steps back to the default body.
 * The default body and its ragdoll are only deactivated here, while switched ones are destroyed,
 * so comparing against the default instances decides what happens to an object.
 */
#include "character/PlayerManager.h"

#include "camera/CameraCollision.h"
#include "camera/CameraManager.h"
#include "character/AnimationController.h"
#include "character/HitEntity.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerSetuper.h"
#include "character/SuperKick.h"
#include "city/DriverStatus.h"
#include "city/RagdollStatus.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "foundation/SceneLookup.h"
#include "items/StuffHelper.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>

PlayerManager* PlayerManager::Find() {
    return RegisteredOrFirstFound(s_instance);
}

void PlayerManager::Awake() {
    s_instance.Register(this);
    SetDefualtPlayer();
}

void PlayerManager::SetPlayer(HitEntity* p) {
    m_player = p;
    // The first real hero passed in becomes the default and later ones don't replace it. A bare
    // damageable entity casts to null here, so the default stays open for a later call.
    if (!defaulPlayer) defaulPlayer = dynamic_cast<::Player*>(p);
}

WeaponController* PlayerManager::WeaponController() const {
    const HitEntity* hero = m_player.Get();
    return hero ? hero->GetComponent<::WeaponController>() : nullptr;
}

WeaponController* PlayerManager::DefaultWeaponController() const {
    // Reads the default hero even while a switched body is current, so the two getters differ
    // between SwitchPlayer and ResetPlayer.
    const ::Player* hero = defaulPlayer.Get();
    return hero ? hero->GetComponent<::WeaponController>() : nullptr;
}

bool PlayerManager::WeaponIsRecharging() const {
    const ::WeaponController* controller = WeaponController();
    // A missing controller, empty hands or a weapon that is no RangedWeapon all end as null here
    // and count as not recharging.
    const auto* gun = controller ? dynamic_cast<const RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    return gun && gun->IsRecharging;
}

::Player* PlayerManager::Hero() const {
    return dynamic_cast<::Player*>(m_player.Get());
}

// ---------------------------------------------------------------- the default body

void PlayerManager::SetDefualtPlayer() {
    auto* hero = sky::FindObjectOfType<::Player>();
    // Without a hero in the scene every field keeps its value, which lets GetDefaultHelper try
    // again later.
    if (!hero) return;
    m_player = hero;
    defaulPlayer = hero;
    AnimationController = hero->GetComponent<::AnimationController>();
    defaulAnimationController = AnimationController;
    CurrentStuffHelper = hero->GetComponent<StuffHelper>();
    defaultStuffHelper = CurrentStuffHelper;
    defaultPlayerInstance = hero->sceneObject();
    currPlayerInstance = defaultPlayerInstance;

    if (!playerRagdollInstance && !hero->Ragdoll.empty()) {
        sky::SceneObject* ragdoll = sky::Instantiate(hero->Ragdoll);
        // Both references name the same object. SwitchPlayer and ResetPlayer compare them to tell
        // the default ragdoll, which is kept, from a switched body's, which is destroyed.
        defaultRagdollInstance = ragdoll;
        playerRagdollInstance = ragdoll;
        defaultRagdollStuffHelper = ragdoll ? ragdoll->GetComponent<StuffHelper>() : nullptr;
        // The ragdoll takes over the body's default clothes, so both start from the same outfit.
        if (StuffHelper* ragdollStuff = defaultRagdollStuffHelper.Get())
            if (const StuffHelper* bodyStuff = defaultStuffHelper.Get())
                ragdollStuff->DefaultClotheses = bodyStuff->DefaultClotheses;
    }
    if (sky::SceneObject* ragdoll = playerRagdollInstance.Get()) ragdoll->SetActive(false);

    defaultHelper = hero->GetComponent<PlayerSetuperHelper>();
    if (PlayerSetuperHelper* helper = defaultHelper.Get())
        if (PlayerInitializer* initializer = helper->Initializer.Get()) initializer->Initialaize();
    // SwitchPlayer may overwrite the director's start mode, so the scene's own one is remembered
    // here for ResetPlayer.
    if (CameraManager* director = CameraManager::Instance()) defaulCameraMode = director->ActivateModeOnStart;
}

PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
    // Only the scene's start finds the default body: later the first hero found may be a switched one.
    if (!defaultHelper && !defaultPlayerInstance) SetDefualtPlayer();
    return defaultHelper.Get();
}

sky::SceneObject* PlayerManager::PlayerRagdoll() {
    if (!playerRagdollInstance) {
        // The ragdoll template is read through Human, so a current hero of another type, or one
        // with an empty template, gives null.
        const auto* hero = dynamic_cast<const Human*>(Player());
        if (hero && !hero->Ragdoll.empty()) playerRagdollInstance = sky::Instantiate(hero->Ragdoll);
    }
    return playerRagdollInstance.Get();
}

// ---------------------------------------------------------------- queries

HitEntity* PlayerManager::PlayerAsTarget() {
    ::Player* hero = Hero();
    // A current hero that isn't a Player has neither seat nor ragdoll to look through, so he is
    // the target himself.
    if (!hero) return Player();
    // Seated, the hero is reached through his damageable seat.
    if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        interactions && interactions->inVehicle)
        if (DrivableVehicle* vehicle = interactions->LastDrivableVehicle.Get())
            if (DriverStatus* seat = vehicle->CurrentDriver.Get()) return seat;
    // Checked after the seat. A ragdoll without a RagdollStatus falls through to the hero.
    if (sky::SceneObject* ragdoll = hero->CurrentRagdoll())
        if (auto* status = ragdoll->GetComponentInChildren<RagdollStatus>()) return status;
    return hero;
}

bool PlayerManager::PlayerIsDefault() const {
    // The first test makes the answer false when there is no current hero, even if the default is
    // missing too.
    return Player() && Player() == DefaulPlayer();
}

bool PlayerManager::IsOriginalPlayer() const {
    // Two empty references also compare equal, so before any body is known ResetPlayer returns
    // without doing anything.
    return currPlayerInstance.Get() == defaultPlayerInstance.Get();
}

bool PlayerManager::IsGettingInOrOut() const {
    const ::AnimationController* motor = AnimationController.Get();
    return motor && motor->IsGettingInOrOut();
}

bool PlayerManager::OnPlayerSignline(const sky::Transform& target) const {
    HitEntity* hero = Player();
    if (!hero) return false;
    // A hit means something on the mask's layers stands between the two points. This overload has
    // no distance limit and measures from the bare transform position, without the shoot offset.
    return !sky::Physics::Linecast(hero->transform().position(), target.position(), PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity* target, float maxDistance) const {
    HitEntity* hero = Player();
    if (!hero || !target) return false;
    sky::Vector3 from = hero->transform().position() + hero->NPCShootVectorOffset();
    sky::Vector3 to = target->transform().position() + target->NPCShootVectorOffset();
    sky::Vector3 d = to - from;
    float dist = sky::Vec3::Magnitude(d);
    // Nearly coincident points count as visible, which also keeps the division below away from
    // zero.
    if (dist < 1e-5f) return true;
    // The ray stops at the nearer of target and limit: with a target 80 away and a limit of 50,
    // only the first 50 are tested and anything beyond doesn't block.
    return !sky::Physics::Raycast(from, d / dist, std::min(dist, maxDistance), PlayerSignlineMask);
}

// ---------------------------------------------------------------- switching bodies

void PlayerManager::LeaveCurrentBody() {
    // Must run before the body is moved, hidden or destroyed, because a seated hero is a child of
    // the vehicle. SwitchPlayer also reads the position only afterwards, so the new body appears
    // where the hero got out.
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        interactions && interactions->inVehicle)
        interactions->InstantExitVehicle(false);
    if (::Player* hero = Hero()) hero->ResetRagdoll();
}

void PlayerManager::TakeRagdollOf(::Player* hero) {
    // An empty template stores null. The previous ragdoll is not destroyed here, so the caller has
    // to deal with it before the reference is overwritten.
    sky::SceneObject* ragdoll = hero && !hero->Ragdoll.empty() ? sky::Instantiate(hero->Ragdoll) : nullptr;
    playerRagdollInstance = ragdoll;
    if (ragdoll) ragdoll->SetActive(false);
}

void PlayerManager::SwitchPlayer(const std::string& newPlayerPrefab) {
    LeaveCurrentBody();
    // The new body takes the old one's place, read before the old one goes.
    sky::SceneObject* old = currPlayerInstance.Get();
    const sky::Vector3 position = old ? old->transform().position() : sky::Vec3::zero;
    const sky::Quaternion rotation = old ? old->transform().rotation() : sky::Quat::Identity();
    // A switched body is destroyed for good, while the default one is only deactivated below so
    // that ResetPlayer can bring it back.
    if (old && old != defaultPlayerInstance.Get()) {
        // The shared shot flashes may hang at the old body's muzzle: they go home before it goes.
        if (WeaponManager* shots = WeaponManager::Instance()) shots->ResetShootSFX();
        sky::Destroy(old);
    } else if (old) {
        old->SetActive(false);
    }

    sky::SceneObject* body = sky::Instantiate(newPlayerPrefab, position, rotation);
    if (!body) return;
    currPlayerInstance = body;
    CurrentStuffHelper = body->GetComponent<StuffHelper>();
    // The descriptor names the hero and motor explicitly. Without one they are looked up on the
    // body's root object, and the method ends after the ragdoll step, leaving managers, interface
    // and camera as they were.
    PlayerSetuperHelper* descriptor = body->GetComponent<PlayerSetuperHelper>();
    ::Player* hero = descriptor ? descriptor->PlayerScript.Get() : body->GetComponent<::Player>();
    m_player = hero;
    AnimationController =
        descriptor ? descriptor->AnimationController.Get() : body->GetComponent<::AnimationController>();

    // Comes before TakeRagdollOf, which replaces this reference; afterwards the old ragdoll could
    // no longer be found through it.
    if (sky::SceneObject* ragdoll = playerRagdollInstance.Get()) {
        if (ragdoll != defaultRagdollInstance.Get())
            sky::Destroy(ragdoll);
        else
            ragdoll->SetActive(false);
    }
    TakeRagdollOf(hero);

    if (!descriptor) return;
    // Camera target, map target and interface links are set before Initialaize, so the components
    // initialize with them already in place.
    PlayerSetuper::SetUpManagers(*descriptor);
    if (PlayerSetuperHelper* byDefault = GetDefaultHelper()) PlayerSetuper::SetUpUI(*descriptor, *byDefault);
    if (PlayerInitializer* initializer = descriptor->Initializer.Get()) initializer->Initialaize();

    CameraManager* director = CameraManager::Instance();
    if (director) {
        CameraMode* start = director->ActivateModeOnStart.Get();
        // The start mode is replaced only when its type differs from the one the body asks for; a
        // matching mode object is kept.
        if (!start || start->Type() != descriptor->CameraModeType)
            director->ActivateModeOnStart = director->GetCameraModeByType(descriptor->CameraModeType);
    }
    if (CameraCollision* collision = CameraCollision::Instance())
        collision->SetCollisionConfig(descriptor->CollisionConfigName);
    // Comes after the start mode and the collision settings are chosen, so the reset happens with
    // the new body's values.
    if (director) director->ResetCameraMode();
    ResetDefaultSuperKick();
}

void PlayerManager::ResetDefaultSuperKick() {
    // Works on the default body in both directions: SwitchPlayer calls it while that body is
    // inactive, ResetPlayer once it is active again.
    sky::SceneObject* body = defaultPlayerInstance.Get();
    if (SuperKick* kick = body ? body->GetComponentInChildren<SuperKick>(true) : nullptr) kick->Reset();
}

void PlayerManager::ResetPlayer() {
    if (IsOriginalPlayer()) return;
    LeaveCurrentBody();

    sky::SceneObject* body = defaultPlayerInstance.Get();
    sky::SceneObject* current = currPlayerInstance.Get();
    // The default body takes over the place and facing before the current one is destroyed below.
    if (body && current) {
        body->transform().SetPosition(current->transform().position());
        body->transform().SetForward(current->transform().forward());
    }
    if (WeaponManager* shots = WeaponManager::Instance()) shots->ResetShootSFX();
    if (current) sky::Destroy(current);
    currPlayerInstance = body;
    if (body) body->SetActive(true);

    PlayerSetuperHelper* helper = defaultHelper.Get();
    // The helper's references come first; the ones remembered at scene start serve a default body
    // without a helper.
    m_player = helper ? helper->PlayerScript.Get() : defaulPlayer.Get();
    AnimationController = helper ? helper->AnimationController.Get() : defaulAnimationController.Get();
    // The outfit points follow the body they belong to.
    CurrentStuffHelper = defaultStuffHelper;

    // The switched body's ragdoll goes before the reference returns to the default one, which is
    // never destroyed here.
    if (sky::SceneObject* ragdoll = playerRagdollInstance.Get();
        ragdoll && ragdoll != defaultRagdollInstance.Get())
        sky::Destroy(ragdoll);
    playerRagdollInstance = defaultRagdollInstance;
    if (sky::SceneObject* ragdoll = playerRagdollInstance.Get()) ragdoll->SetActive(false);

    if (helper) {
        PlayerSetuper::SetUpManagers(*helper);
        // The default helper is both target and source, so the links copy onto themselves. The
        // call still matters because it shows the buttons again by the default body's own
        // abilities.
        PlayerSetuper::SetUpUI(*helper, *helper);
        if (PlayerInitializer* initializer = helper->Initializer.Get()) initializer->Initialaize();
    }
    if (CameraManager* director = CameraManager::Instance()) {
        director->ActivateModeOnStart = defaulCameraMode;
        director->ResetCameraMode();
    }
    if (CameraCollision* collision = CameraCollision::Instance()) collision->SetCollisionConfig("Default");
    ResetDefaultSuperKick();
}
