/*
 * Drives the hero's body from input, once per fixed step. Brain applies height and water damage,
 * reads the buttons into inputs, lets the stamina code veto or alter them, turns the stick into a
 * world direction, picks a move state and hands one record to the motor. Two states work together:
 * defMoveState is the lasting base, Default or Fly, while state is what this step shows, such as
 * Sprint or Aim. Landings, collisions, death and resurrection arrive as separate calls and change
 * the same fields, so the next step picks up their result.
 */
#include "character/Player.h"

#include "camera/CameraManager.h"
#include "camera/EffectManager.h"
#include "camera/Effects.h"
#include "character/AnimationController.h"
#include "character/CharacterSensor.h"
#include "character/EntityManager.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/Rope.h"
#include "character/StatDisplays.h"
#include "character/SurfaceSensor.h"
#include "character/TargetManager.h"
#include "city/DriverStatus.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "combat/AmmoManager.h"
#include "combat/Explosion.h"
#include "combat/RangedWeaponVariants.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "controls/Controls.h"
#include "controls/InputManager.h"
#include "foundation/DontGoThroughThings.h"
#include "foundation/GameManager.h"
#include "foundation/PoolManager.h"
#include "foundation/SoundManager.h"
#include "frontend/DangerIndicator.h"
#include "frontend/HelpfullAdsManager.h"
#include "frontend/MiniMap.h"
#include "items/PlayerStoreProfile.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>

using sky::Vector2;
using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {

float Step() {
    return sky::Time::deltaTime();
}

// Gives null when there is no effect manager, so callers test the result before playing or
// stopping anything.
CameraEffect* CameraEffectOf(CameraEffects::Type type) {
    EffectManager* effects = EffectManager::Instance();
    return effects ? effects->Create(type) : nullptr;
}

void SetSubPanel(bool flying) {
    Controls::SetControlsSubPanel(ControlsType::Character, flying ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------- properties

bool Player::ToHighToFly() const {
    // Tests the base state, so sprinting or aiming in flight still counts as flying. A true result
    // also proves that the motor exists, and Brain relies on that when it reads the damage rate.
    const AnimationController* motor = animController.Get();
    return defMoveState == MoveState::Fly && motor && transform().position().y > motor->MaxHigh;
}

// Gives the camera's forward, mirrored to the body's front when the camera faces the body. With f
// = (0, 0, 1) and c = (0.6, 0, -0.8), d is -0.8 and the result is (0.6, 0, 0.8): the sideways part
// stays and the backward part flips.
Vector3 Player::LookVector() const {
    const Vector3 f = transform().forward();
    const sky::SceneObject* camera = cam.Get();
    if (!camera) return f;
    const Vector3 c = camera->transform().forward();
    const float d = Vec3::Dot(c, f);
    return d < 0.0f ? c - 2.0f * d * f : c;
}

float Player::Now() const {
    return sky::Time::time();
}

// Looks the interactions manager up when the cached reference is empty, so the answer does not
// depend on Start having run.
bool Player::Seated() const {
    const PlayerInteractionsManager* interactions = playerInteractionsManager.Get();
    if (!interactions) interactions = PlayerInteractionsManager::Find();
    return interactions && interactions->inVehicle;
}

// Prefers the hero's own stamina; the shared stats manager serves only while there is no player
// manager or no hero.
CharacterStat* Player::CurrentStamina() {
    if (const PlayerManager* players = PlayerManager::Find())
        if (Player* hero = players->Hero()) return &hero->stats.stamina;
    StatsManager* stats = StatsManager::Instance();
    return stats ? &stats->stamina : nullptr;
}

// Finds the sensor on first use and keeps it, so callers may come before Initialization. It can
// still return null.
SurfaceSensor* Player::Sensor() {
    if (!surfaceSensor) surfaceSensor = GetComponentInChildren<SurfaceSensor>(true);
    return surfaceSensor.Get();
}

// ---------------------------------------------------------------- set-up

void Player::Start() {
    // A layer number set beforehand is kept; only a negative one is looked up by name.
    if (smallDynamicLayerNumber < 0) smallDynamicLayerNumber = sky::LayerMask::NameToLayer("SmallDynamic");
    playerInteractionsManager = PlayerInteractionsManager::Find();
}

// The second argument is ignored, and the base class is given true in its place. The stats are
// initialised before UpdateStats reads health, defence and costs from them.
void Player::Initialization(bool setUpHealth, bool) {
    Human::Initialization(setUpHealth, true);
    stats.Init();
    UpdateStats(true);
    const float health = stats.GetPlayerStat(StatsList::Health);
    Health->Setup(health, health);
    Health->SetRegenPerSecond(stats.GetPlayerStat(StatsList::HealthRegeneration));
    EntityManager::Instance().RegisterPlayer(this);
    // A fresh filter drops the samples of an earlier set-up, which would otherwise bend the first
    // steps of the next walk to a car.
    velocityFilter = std::make_unique<InputFilter>(10, 1.0f);

    playerProfile = GetComponent<PlayerStoreProfile>();
    dontGoThroughThings = GetComponent<DontGoThroughThings>();
    if (!rigidbody) rigidbody = GetComponent<sky::RigidBody>();
    if (!collider) collider = GetComponent<sky::Collider>();
    Sensor();
    if (!CharacterSensor) CharacterSensor = GetComponentInChildren<::CharacterSensor>(true);
    if (!agent) agent = GetComponent<sky::NavigationAgent>();
    // The agent stays off outside a walk to a car; MoveToCarFunction turns it on and off.
    if (sky::NavigationAgent* a = agent.Get())
        a->SetEnabled(false);
    else
        sky::Log::Error("Can't find agent");

    CameraManager* director = CameraManager::Instance();
    if (director && director->ViewCamera) cam = director->ViewCamera->sceneObject();
    inputManager = InputManager::Instance();

    if (::WeaponController* weapons = WeaponController()) weapons->Hold();
    UpdateOnFallImpact();
    state = MoveState::Default;
    // A body set up again (the default one after a switch) pays for a jump once, not once per set-up.
    if (AnimationController* motor = animController.Get()) {
        motor->JumpEvent.Remove(this, &Player::ChangeStaminaForJump);
        motor->JumpEvent.Add(this, &Player::ChangeStaminaForJump);
    }
    if (sky::ParticleSystem* water = WaterEffect.Get()) water->Stop();
}

// Pushes the stat values out to health, defence, motor and weapons, so it must run again after a
// stat changes. With resetCurrent false the present health is kept under the new maximum: 40 of
// 100 becomes 40 of 120 when the stat rises to 120.
void Player::UpdateStats(bool resetCurrent) {
    const float health = stats.GetPlayerStat(StatsList::Health);
    Health->Setup(resetCurrent ? health : Health->Current, health);
    Health->SetRegenPerSecond(stats.GetPlayerStat(StatsList::HealthRegeneration));
    StaminaPerFlySprint = stats.GetPlayerStat(StatsList::SuperFlySprintStaminaCost);
    Defence.SetValue(DamageType::Bullet, stats.GetPlayerStat(StatsList::BulletsDefence));
    Defence.SetValue(DamageType::Energy, stats.GetPlayerStat(StatsList::EnergyDefence));
    Defence.SetValue(DamageType::Explosion, stats.GetPlayerStat(StatsList::ExplosionsDefence));
    stats.UpdateStats(resetCurrent);
    if (AnimationController* motor = animController.Get()) motor->UpdatePlayerStats();
    if (::WeaponController* weapons = WeaponController()) weapons->UpdatePlayerStats();
}

// Gives the motor one of two landing handlers. The choice is made here and not at the landing, so
// a change of useSuperheroLandings needs another call. The lambdas hold a reference that they test
// first, because the motor may call them after this player is gone.
void Player::UpdateOnFallImpact() {
    AnimationController* motor = animController.Get();
    if (!motor) return;
    sky::Ref<Player> self = this;
    if (motor->useSuperheroLandings)
        motor->OnFallImpactCallback = [self](const Vector3& v) {
            if (self) self->OnFallImpactSuperhero(v);
        };
    else
        motor->OnFallImpactCallback = [self](const Vector3& v) {
            if (self) self->OnFallImpact(v);
        };
}

// Changes the base state alone; state follows when ChooseMoveState next reaches its last branch.
void Player::ResetMoveState() {
    defMoveState = MoveState::Default;
    if (AnimationController* motor = animController.Get()) motor->ResetDrag();
}

void Player::ResetRotation() {
    // Keeps the heading and drops pitch and roll, so a body tilted to (30, 90, 10) ends at (0, 90,
    // 0).
    const float yaw = transform().eulerAngles().y;
    transform().SetRotation(sky::Quat::Euler(0.0f, yaw, 0.0f));
}

void Player::AddHealth(float amount) {
    Health->Change(amount);
    if (HitEntity* seat = InitiatedDriverStatus.Get()) seat->Health->Change(amount);
    if (sky::SceneObject* ragdoll = currentRagdoll.Get())
        if (auto* status = ragdoll->GetComponentInChildren<RagdollStatus>()) status->Health->Change(amount);
}

void Player::BakeRootModelOnPose(sky::Transform& newPose) {
    if (sky::SceneObject* model = rootModel.Get()) CopyTransformRecurse(newPose, model->transform());
}

// SetAmount takes a signed change, hence the minus. Restarting the delay holds back the refill in
// ProceedStamina until the timeout has run down.
void Player::ChangeStaminaForJump() {
    stats.stamina.SetAmount(-StaminaPerJump);
    StaminaRefillDelay = StaminaRefillDelayTimeout;
}

bool Player::CheckIsPlayerWeapon(const Weapon* weapon) const {
    const ::WeaponController* controller = WeaponController();
    return controller && controller->CheckIsThisWeaponControllerWeapon(weapon);
}

void Player::ShowWeapon() {
    if (::WeaponController* controller = WeaponController()) controller->ShowWeapon();
}

void Player::AddAmmoForCurrentWeapon() {
    const ::WeaponController* controller = WeaponController();
    const Weapon* weapon = controller ? controller->CurrentWeapon() : nullptr;
    AmmoManager* ammo = AmmoManager::Instance();
    if (weapon && ammo) ammo->AddAmmo(weapon->AmmoType);
}

void Player::LostCurrentWeapon() {
    if (GameManager::ShowDebugs) sky::Log::Info("Need implement this function in weapon controlle");
}

void Player::OnEnable() {
    Human::OnEnable();
    PlayerEnableEvent.Invoke();
    if (AnimationController* motor = animController.Get()) motor->SetCapsuleToVertical();
}

void Player::OnDisable() {
    PlayerDisableEvent.Invoke();
}

// ---------------------------------------------------------------- the brain

void Player::FixedUpdate() {
    Human::FixedUpdate();
    Brain();
}

// The part up to the Remote test also runs for remote bodies and for bodies without a motor:
// height damage, swimming, drowning and the water effect. The order below it matters, because each
// step reads what the one before it wrote.
void Player::Brain() {
    AnimationController* motor = animController.Get();
    const float dt = Step();

    const bool tooHigh = ToHighToFly();
    // The rate is scaled by the step and so counts per second: a value of 10 takes 0.2 in a step
    // of 0.02 s.
    if (tooHigh)
        OnHit(DamageType::Instant, nullptr, motor->OverHighDamagePerTic * dt, Vec3::zero, Vec3::zero);
    if (DangerIndicator* danger = DangerIndicator::Instance()) {
        if (tooHigh)
            danger->Activate();
        else
            danger->Deactivate();
    }

    // Swimming is settled first because CheckDrowning reads IsSwiming.
    IsSwiming = CheckSwiming();
    IsDrowning = CheckDrowning();

    if (sky::ParticleSystem* water = WaterEffect.Get()) {
        SurfaceSensor* sensor = Sensor();
        // Shown in the water, and also when flying above it; the effect is then placed at the
        // height of the surface, not of the body.
        const bool show = IsInWater || (sensor && sensor->AboveWater() && defMoveState == MoveState::Fly);
        if (show && sensor) {
            const Vector3 p = transform().position();
            water->transform().SetPosition({p.x, sensor->CurrWaterSurfaceHeight(), p.z});
            if (!water->isPlaying()) water->Play();
        } else {
            water->Stop();
        }
    }

    if (Remote() || !motor) return;

    CameraManager* director = CameraManager::Instance();
    mode = director ? director->GetCurrentCameraMode() : nullptr;

    InputManager* slots = inputManager.Get();
    // Without an input manager the buttons read as released and the stick as centred.
    auto button = [slots](InputType type) { return slots && slots->GetInput<bool>(type, false); };
    inputs.crouch = button(InputType::Crouch);
    inputs.moveInput = slots ? slots->GetInput<Vector2>(InputType::Move, Vector2(0.0f)) : Vector2(0.0f);
    inputs.sprint = button(InputType::Sprint);
    inputs.reset = button(InputType::Reset);
    inputs.jump = button(InputType::Jump);
    inputs.shootRope = button(InputType::ShootRope);
    inputs.fly = button(InputType::Fly);

    // Must come before the walking code: it can cancel the sprint and, for a sprint that stands,
    // pushes the stick fully forward. That forward push also breaks off a walk to a car, since
    // MoveToCarFunction takes it for a moved stick.
    ProceedStamina();
    Health->DoFixedUpdate();

    MoveToCarFunction(inputs.moveInput);
    Footsteps();

    // Limits the length without stretching short input: a full diagonal of (1, 1) would be about
    // 1.41 long and faster than straight ahead, while a half-pushed stick stays at half.
    if (Vec3::Magnitude(move) > 1.0f) move = Vec3::Normalized(move);
    const bool walk = button(InputType::Walk);
    // The button inverts the default pace. With WalkByDefault set, a released button gives half
    // speed and a held one full speed; with it clear, the other way round.
    move *= (walk != WalkByDefault) ? 0.5f : 1.0f;

    // Set before the reset is handled, so that a reset in the same step has the last word on the
    // camera.
    if (director && Dead) director->SetMode(Modes::Type::Dead);

    if (inputs.reset) {
        if (director) director->ResetCameraMode();
        // Reset brings a dead hero back; a living one keeps his health and place.
        if (Dead) Resurrect(true);
    }

    const bool attack = button(InputType::Fire) && !Dead && motor->CanShootInCurrentState();
    // Aiming a ranged weapon needs ground underfoot or flight, so it does not start in the middle
    // of a jump or while the rope is being shot.
    const bool aimRanged = button(InputType::Aim) && !Dead && !inputs.shootRope &&
                           (motor->IsGrounded() || defMoveState == MoveState::Fly) &&
                           GetWeaponType() == WeaponArchetype::Ranged;

    if (TargetManager* aiming = TargetManager::Instance(); aiming && aiming->UseAutoAim) {
        aiming->MoveCrosshair = !attack && aiming->AutoAimTarget;
        aiming->ColorCrosshair = aiming->MoveCrosshair;
    }

    // Held by reference: the motor later gets a pointer to this same record, so the changes made
    // to it further down reach the motor.
    AttackState& attackRecord = UpdateAttackState(attack);
    if (attackRecord.CanAttack) Attack();

    const MoveState previous = state;
    ChooseMoveState(aimRanged);

    // The panel switches on entering Fly or Default alone. Sprint, aim and crouch leave it as it
    // is, so FlySprint keeps the flying buttons.
    if (state != previous) {
        if (state == MoveState::Fly) SetSubPanel(true);
        if (state == MoveState::Default) SetSubPanel(false);
    }

    CameraMode* cameraMode = mode.Get();
    // The nearWalls flag makes the camera change once per transition and not in each step. This
    // comes before ApplyCameraConfiguration, so a change of state in the same step overrides the
    // wall setting.
    if (motor->FlyNearWalls() && !nearWalls) {
        if (cameraMode) cameraMode->SetCameraConfigMode("SuperFlyNearWalls");
        nearWalls = true;
    } else if (!motor->FlyNearWalls() && nearWalls) {
        if (cameraMode)
            cameraMode->SetCameraConfigMode(state == MoveState::FlySprint ? "SuperFlySprint" : "SuperFly");
        nearWalls = false;
    }

    if (state != previous) ApplyCameraConfiguration(previous);

    // Aim follows the state that was chosen, not the button, because a sprint outranks it.
    attackRecord.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
    Aim(attackRecord.Aim);

    lookPos = transform().position() + LookVector() * 100.0f;

    // A hero who walks to a car, sits in one or swims must not be posed for fighting, so the
    // record is cleared before the motor gets it.
    if (MoveToCar || Seated() || IsSwiming) {
        attackRecord.Aim = false;
        attackRecord.CanAttack = false;
        attackRecord.MeleeAttackState = MeleeAttackState::None;
        attackRecord.RangedAttackState = RangedAttackState::None;
    }

    AnimationController::Input record;
    record.camMove = move;
    record.inputMove = {inputs.moveInput.x, inputs.moveInput.y, 0.0f};
    record.lookPos = lookPos;
    record.crouch = state == MoveState::Crouch;
    record.jump = inputs.jump && !MoveToCar;
    record.die = Dead;
    record.reset = inputs.reset;
    record.smoothAimRotation = false;
    record.aimTurn = false;
    record.sprint = inputs.sprint && !MoveToCar;
    record.shootRope = inputs.shootRope;
    // Taken from the base state, so it stays true through FlySprint and FlyAim.
    record.fly = defMoveState == MoveState::Fly;
    record.AttackState = &attackRecord;
    motor->Move(record);
}

// Branches are in order of rank: sprint, aim, crouch, flight toggle, rest. After a toggle the
// pending flag shuts the first three until the last branch has copied defMoveState into state and
// cleared the flag. The motor must exist here; Brain returns earlier without one.
void Player::ChooseMoveState(bool aimRanged) {
    const AnimationController* motor = animController.Get();
    const bool pending = needToSwitchDefMoveState;
    // A sprint pressed together with fly is passed over, or the toggle below could not be reached
    // while sprinting. Away from the ground and not flying, sprint shows as Default.
    if (inputs.sprint && !inputs.fly && !pending) {
        if (defMoveState == MoveState::Fly)
            state = MoveState::FlySprint;
        else
            state = motor->IsGrounded() ? MoveState::Sprint : MoveState::Default;
    } else if ((attackState.Aim || aimRanged) && !pending) {
        state = defMoveState == MoveState::Fly ? MoveState::FlyAim : MoveState::Aim;
    } else if (inputs.crouch && !pending) {
        state = MoveState::Crouch;
    } else if (motor->UseSuperFly && inputs.fly && motor->CanStartSuperFly()) {
        // The toggle waits for the next step to take effect, so a held sprint, aim or crouch cannot hide it.
        if (Now() - moveStateSwitchTime > MoveStateSwitchInterval) {
            // Leaving flight goes through ResetMoveState because the motor's drag has to be reset
            // too; entering it sets the base state alone.
            if (defMoveState == MoveState::Fly) {
                ResetMoveState();
                needToSwitchDefMoveState = true;
            } else if (defMoveState == MoveState::Default) {
                defMoveState = MoveState::Fly;
                needToSwitchDefMoveState = true;
            }
            // The stamp keeps a button held over many steps from flipping flight on and off in
            // each of them.
            moveStateSwitchTime = Now();
        }
    } else {
        needToSwitchDefMoveState = false;
        state = defMoveState;
    }
}

// Called only when state has changed, so the previous state is known to differ from the present
// one.
void Player::ApplyCameraConfiguration(MoveState previous) {
    CameraMode* cameraMode = mode.Get();
    const char* configuration = nullptr;
    switch (state) {
    case MoveState::Default:
        configuration = "Default";
        break;
    case MoveState::Crouch:
        configuration = "Crouch";
        break;
    case MoveState::Sprint:
        configuration = "Sprint";
        if (CameraEffect* shake = CameraEffectOf(CameraEffects::Type::SprintShake)) {
            shake->Loop = true;
            shake->Play();
        }
        break;
    case MoveState::Fly:
        configuration = "SuperFly";
        break;
    case MoveState::FlySprint:
        configuration = "SuperFlySprint";
        break;
    case MoveState::Aim:
    case MoveState::FlyAim:
        // Both aim states share this choice: with no ranged attack under way the melee framing is
        // used.
        configuration = attackState.RangedAttackState != RangedAttackState::None ? "Aim" : "MeleeAim";
        break;
    }
    if (cameraMode && configuration) cameraMode->SetCameraConfigMode(configuration);
    // The sprint shake loops, so it would go on after the sprint if it were not stopped here.
    if (previous == MoveState::Sprint)
        if (CameraEffect* shake = CameraEffectOf(CameraEffects::Type::SprintShake)) shake->Stop();
}

// ---------------------------------------------------------------- stamina

void Player::ProceedStamina() {
    // Works on the inputs already read for this step and may alter sprint and moveInput, so it has
    // to run before they are used for movement.
    const AnimationController* motor = animController.Get();
    CharacterStat& stamina = stats.stamina;
    const float dt = Step();
    // The base state picks the price, as state still holds the result of the previous step.
    const float cost = defMoveState == MoveState::Fly ? StaminaPerFlySprint : StaminaPerSprint;
    const float forward = motor ? motor->GetForwardAmount() : 0.0f;

    StaminaRefillDelay -= dt;
    // Refill needs the delay to have run out, no sprint or jump, no swimming, and a forward amount
    // under 0.5; exactly 0.5 already blocks it.
    if (StaminaRefillDelay <= 0.0f && !inputs.sprint && !inputs.jump && forward < 0.5f && !IsSwiming)
        stamina.DoFixedUpdate();
    if (IsSwiming) stamina.SetAmount(-StaminaPerSwim * dt);
    // Compares the cost of a whole second, not of one step. At a cost of 10 and 9 stamina left the
    // sprint is refused, though a step of 0.02 s would take just 0.2. The sprint thus ends before
    // stamina reaches zero.
    if (inputs.sprint && cost > stamina.Current) {
        inputs.sprint = false;
        if (CharacterStatDisplay* display = stamina.StatDisplay.Get()) display->OnChanged(-cost);
    }
    // Holding the button without moving forward costs nothing and does not restart the refill
    // delay.
    if (inputs.sprint && forward > 0.0f) {
        stamina.SetAmount(-cost * dt);
        StaminaRefillDelay = StaminaRefillDelayTimeout;
    }
    // Placed after the refusal, so a sprint that was turned down leaves the stick as the player
    // holds it.
    if (inputs.sprint) inputs.moveInput.y = 1.0f;

    if (stamina.Current < StaminaPerJump)
        if (HelpfullAdsManager* help = HelpfullAdsManager::Instance())
            help->OfferAssistance(HelpfullAdsType::Stamina, nullptr);

    sky::AudioSource* warning = StaminaAduioSource.Get();
    // The threshold is a share of the maximum: with a share of 0.2 and a maximum of 100 the
    // warning sounds below 20. The isPlaying test keeps it from restarting in each step.
    if (stamina.Current < LowStaminaShare * stamina.Max) {
        if (warning && !warning->isPlaying()) warning->Play();
        if (auto* bar = dynamic_cast<StatBar*>(stamina.StatDisplay.Get())) bar->Blink(bar->BarColor);
    } else if (warning) {
        warning->Stop();
    }

    // An energy gun's ammunition is the stamina itself.
    if (::WeaponController* weapons = WeaponController())
        if (dynamic_cast<EnergyAmmoRangedWeapon*>(weapons->CurrentWeapon())) weapons->UpdateAmmoText();
}

// ---------------------------------------------------------------- walking to a car

void Player::MoveToCarFunction(Vector2 moveInput) {
    // Sets move in one of two ways: from the stick relative to the camera, or towards the car door
    // while MoveToCar is set. Getting in ends the walk by clearing MoveToCar and disabling the
    // agent, so the stick rules again from the next step.
    sky::NavigationAgent* navigation = agent.Get();
    const sky::SceneObject* camera = cam.Get();
    if (!MoveToCar) {
        if (camera) {
            Vector3 forward = camera->transform().forward();
            // On foot the camera's tilt is taken out: looking 60 degrees down leaves a horizontal
            // length of 0.5, which is brought back to 1 so the walk is not slowed. Looking
            // straight down leaves nothing to normalise, hence the zero case. In flight the tilt
            // stays, so forward also climbs or dives.
            if (defMoveState != MoveState::Fly) {
                forward.y = 0.0f;
                forward = Vec3::Magnitude(forward) < 0.00001f ? Vec3::zero : Vec3::Normalized(forward);
            }
            camForward = forward;
            move = moveInput.y * camForward + moveInput.x * camera->transform().right();
        } else {
            move = moveInput.y * transform().forward() + moveInput.x * transform().right();
        }
        // Cleared while no walk is on, so the next one starts its timeout from zero.
        MoveToCarTimer = 0.0f;
        if (navigation) navigation->SetEnabled(false);
        return;
    }

    PlayerInteractionsManager* interactions = playerInteractionsManager.Get();
    if (!interactions) interactions = PlayerInteractionsManager::Find();
    DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;

    MoveToCarTimer += Step();
    // A car moving too fast restarts the wait. Once the timeout has passed without that, the hero
    // gets in from where he stands, provided the interaction is allowed, so an unreachable door
    // does not hold him for good.
    if (vehicle && vehicle->Speed() > BlocketMoveToCarSpeed) {
        MoveToCarTimer = 0.0f;
    } else if (MoveToCarTimer >= MoveToCarTimeout && interactions &&
               interactions->IsAbleToInteractWithVehicle()) {
        if (navigation) navigation->SetEnabled(false);
        MoveToCar = false;
        interactions->InteractionWithVehicle();
        return;
    }

    if (vehicle && Vec3::Distance(transform().position(), vehicle->transform().position()) > RangeToStop) {
        MoveToCar = false;
        if (navigation) navigation->SetEnabled(false);
    }

    // Touching the stick gives control back to the player at once.
    if (Vec3::Magnitude(Vector3(moveInput.x, moveInput.y, 0.0f)) > 0.0f) {
        MoveToCar = false;
        if (navigation) navigation->SetEnabled(false);
        if (interactions) interactions->RemoveObstacles();
        return;
    }

    const sky::SceneObject* door = CarToMove.Get();
    if (navigation && door) {
        navigation->SetEnabled(true);
        navigation->SetDestination(door->transform().position());
    }
    // DistanceForDoor is compared with a squared distance: a value of 4 means 2 units from the
    // door.
    if (door &&
        Vec3::SqrMagnitude(door->transform().position() - transform().position()) <= DistanceForDoor &&
        interactions && interactions->IsAbleToInteractWithVehicle()) {
        Vector3 offset;
        // A blocked door does not end the walk; the test is repeated in later steps until the door
        // is free or the timeout above applies.
        if (!vehicle || !vehicle->IsDoorBlockedOffset(BlockedLayerMask, this, offset, true)) {
            if (navigation) navigation->SetEnabled(false);
            MoveToCar = false;
            interactions->InteractionWithVehicle();
        }
    }
    // The steering target is the next point on the agent's path, so the body goes round obstacles
    // instead of straight at the door. Without an active agent the target is the body's own
    // position.
    const Vector3 target =
        navigation && navigation->enabled() ? navigation->steeringTarget() : transform().position();
    move = SmoothVelocityVector(Vec3::Normalized(target - transform().position()));
}

// Smooths the horizontal direction over recent samples and drops the height. The result has length
// 1 or is zero, so smoothing changes the direction but not the pace; the near-zero test avoids
// normalising a vector without direction.
Vector3 Player::SmoothVelocityVector(const Vector3& v) {
    if (!velocityFilter) velocityFilter = std::make_unique<InputFilter>(10, 1.0f);
    velocityFilter->AddSample({v.x, v.z});
    const Vector2 smooth = velocityFilter->GetValue();
    const Vector3 out(smooth.x, 0.0f, smooth.y);
    return Vec3::Magnitude(out) < 0.00001f ? Vec3::zero : Vec3::Normalized(out);
}

// ---------------------------------------------------------------- swimming and drowning

bool Player::CheckSwiming() {
    // Swims when the surface is more than |SwimOffset| above the body's origin: with an offset of
    // -1.2 and the surface at 10, a body at 8.5 swims and one at 9 does not. This is no pure test,
    // as success also runs the base swim step. That call must stay qualified, because Player::Swim
    // calls back into this method.
    SurfaceSensor* sensor = Sensor();
    if (defMoveState == MoveState::Fly || IsTransformer || !IsInWater || !sensor) return false;
    if (!(sensor->CurrWaterSurfaceHeight() - transform().position().y > std::fabs(SwimOffset))) return false;
    Human::Swim();
    return true;
}

void Player::Swim() {
    IsSwiming = CheckSwiming();
}

// Three cases drown in water: a transformer, a seated hero, and a swimmer whose stamina has run
// out. Flight rules out all of them.
bool Player::CheckDrowning() {
    SurfaceSensor* sensor = Sensor();
    if (!sensor || !sensor->InWater() || defMoveState == MoveState::Fly) return false;
    const bool outOfBreath = IsSwiming && stats.stamina.Current <= 0.0f;
    if (!IsTransformer && !Seated() && !outOfBreath) return false;
    // DamagePerDrow divides, so it acts as the seconds a full bar lasts: 100 / 10 * 0.02 takes 0.2
    // per step, or 10 per second, before OnHit applies its own rules. A larger value therefore
    // drowns more slowly.
    OnHit(DamageType::Water, nullptr, Health->Max / DamagePerDrow * Step(), Vec3::zero, Vec3::zero);
    return true;
}

// ---------------------------------------------------------------- landings

void Player::PlayFallEffect(float impactVelocity) {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    Fall* fall = effects->Create<Fall>();
    fall->ImpactVelocity = impactVelocity;
    fall->Play();
}

void Player::OnFallImpact(const Vector3& velocityVector) {
    // Only vertical speed counts here, whatever its sign.
    const float s = std::fabs(velocityVector.y);
    if (s > FallVelocityTreshhold && !IsInWater) {
        const float mass =
            rigidbody ? rigidbody->mass() : (MainRigidbody() ? MainRigidbody()->mass() : 75.0f);
        // Damage grows with the square of the excess speed and in proportion to mass, with 75 as
        // the neutral weight. With a threshold of 10, landing at 14 costs 16 at mass 75 and 32 at
        // mass 150.
        const float excess = s - FallVelocityTreshhold;
        OnHit(DamageType::Collision, nullptr, excess * excess * mass / 75.0f, transform().position(),
              transform().up());
        // A fall that killed the hero has already laid the body down for good.
        if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
    }
    // Plays for soft landings and in water too, but not during the grace time after the level has
    // loaded.
    if (sky::Time::timeSinceLevelLoad() > FallEffectGrace) PlayFallEffect(s);
}

void Player::OnFallImpactSuperhero(const Vector3& velocityVector) {
    if (sky::Time::timeSinceLevelLoad() < SuperheroLandingGrace) return;
    // The velocity is scaled by the multipliers before its length is taken, so TriggerSpeed is
    // measured against the scaled speed. This handler deals the hero no fall damage itself.
    const float s = Vec3::Magnitude(velocityVector * TriggerSpeedMults);
    if (s < TriggerSpeed || IsInWater) return;
    PlayFallEffect(s);
    LandingExplosion();
}

void Player::LandingExplosion() {
    if (LandingExplosionPrefab.empty() || !UseSuperLandingExplosion || !PoolManager::HasInstance()) return;
    SurfaceSensor* sensor = Sensor();
    const Vector3 p = transform().position();
    // Uses the ground height from the sensor, so the blast sits on the surface even if the body's
    // origin is off it; without a sensor the body's own height serves.
    const float ground = sensor ? sensor->CurrGroundSurfaceHeight() : p.y;
    const Vector3 at(p.x + LandingExplosionOffset.x, ground + LandingExplosionOffset.y,
                     p.z + LandingExplosionOffset.z);
    auto* explosion =
        PoolManager::Instance().GetFromPool<Explosion>(LandingExplosionPrefab, at, sky::Quat::Identity());
    if (explosion) explosion->Init(this, {sceneObject()});
}

// ---------------------------------------------------------------- collisions

void Player::OnCollisionEnter(const sky::Collision& collision) {
    const sky::SceneObject* other = collision.collider ? collision.collider->sceneObject() : nullptr;
    const int layer = other ? other->layer() : -1;
    if (layer == smallDynamicLayerNumber || IsSwiming) return;
    const AnimationController* motor = animController.Get();
    // With superhero landings, only hits from the big dynamic layer go on to the base class, so
    // running into walls or ground does not count as an impact.
    if (motor && motor->useSuperheroLandings && layer != bigDynamicLayerNumber &&
        layer != smallDynamicLayerNumber)
        return;
    Human::OnCollisionEnter(collision);
}

void Player::OnCollisionSpecific() {
    const AnimationController* motor = animController.Get();
    if (IsTransformer || !motor || !motor->NeedCollisionCheckInCurrentState()) return;
    Human::OnCollisionSpecific();
    // The camera moves to the ragdoll's hips after the base handling, since the ragdoll may come
    // into being there.
    if (RDCollInvul()) return;
    if (CameraManager* director = CameraManager::Instance())
        if (sky::Transform* hipsBone = GetRagdollHips()) director->SetCameraTarget(hipsBone);
}

void Player::VelocityCheck() {
    const AnimationController* motor = animController.Get();
    if (motor && motor->NeedSpeedCheckInCurrentState()) Human::VelocityCheck();
}

void Player::ReplaceOnRagdoll(bool canWakeUp, sky::SceneObject*& initRagdoll, bool isDrowning) {
    if (CameraEffect* shake = CameraEffectOf(CameraEffects::Type::SprintShake)) shake->Stop();
    const AnimationController* motor = animController.Get();
    // Going limp ends flight unless the motor is set to keep it. This is done before the base
    // class swaps the body.
    if (!motor || !motor->KeepFlyingAfterRagdoll) ResetMoveState();
    Human::ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

// ---------------------------------------------------------------- death and resurrection

void Player::OnDie() {
    // Makes repeated calls harmless: a hero already dead does not go through the death steps
    // again.
    if (!Dead) OnDieAction(false);
}

void Player::OnDieAction(bool notDie) {
    if (notDie) return;
    // Dead first: the damageable base's own death step then does nothing, so the hero's death is reported
    // by the death manager alone.
    Dead = true;
    // A death in a vehicle is left to the interactions manager, so the ragdoll and the death
    // manager are not started from here.
    if (Seated()) {
        if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find())
            interactions->DieInCar();
    } else {
        Human::OnDie();
        if (PlayerDieManager* deaths = PlayerDieManager::Instance()) deaths->OnPlayerDie();
    }
}

void Player::OnDieSpecific() {
    sky::SceneObject* ragdoll = currentRagdoll.Get();
    // A hero without a ragdoll gets one that cannot wake up. One who dies while already lying as a
    // ragdoll keeps it, and its wake-up component is told instead of a second body being made.
    if (!ragdoll) {
        ReplaceOnRagdoll(false, IsSwiming);
        return;
    }
    if (auto* wakeUper = ragdoll->GetComponentInChildren<::RagdollWakeUper>(true))
        wakeUper->DeInitRagdoll(true, false, false);
}

void Player::ResetRagdoll() {
    sky::SceneObject* ragdoll = currentRagdoll.Get();
    if (!ragdoll) return;
    if (auto* wakeUper = ragdoll->GetComponentInChildren<::RagdollWakeUper>(true))
        wakeUper->DeInitRagdoll(Dead, false, true);
}

// The argument is ignored. The old ragdoll goes first, then the body is switched back on, then
// health, motor, camera and move state are reset, so the later steps work on an active body.
void Player::Resurrect(bool) {
    HitEntity::Resurrect(true);
    ClearCurrentRagdoll();
    StopAllRoutines();
    MoveToCar = false;

    sceneObject()->SetActive(true);
    sceneObject()->SetParent(nullptr);
    if (sky::Collider* c = collider.Get()) c->SetEnabled(true);
    if (sky::RigidBody* body = MainRigidbody()) {
        body->SetKinematic(false);
        // Clears the speed left from before the death, which would otherwise carry on into the new
        // life.
        body->SetVelocity(Vec3::zero);
    }
    if (::CharacterSensor* sensor = CharacterSensor.Get()) sensor->sceneObject()->SetActive(true);
    SetEnabled(true);

    // While this is set, Brain keeps the camera in the Dead mode, blocks attacks and tells the
    // motor to die.
    Dead = false;
    Health->Setup();
    // Set takes the new value itself, unlike SetAmount, which takes a change.
    stats.stamina.Set(stats.stamina.Max);

    CheckReloadOnWakeUp();
    AnimationController* motor = animController.Get();
    if (auto* animator = GetComponent<sky::Animator>()) {
        animator->SetEnabled(true);
        animator->Rebind();
    }
    if (motor) {
        motor->SetEnabled(true);
        if (Rope* drawn = motor->rope.Get()) drawn->Disable();
        motor->Reset();
        motor->ClimbEnd();
    }

    if (CameraManager* director = CameraManager::Instance()) {
        // The target may still be the hips of the ragdoll just cleared, as set in
        // OnCollisionSpecific.
        director->SetCameraTarget(&transform());
        director->ResetCameraMode();
        if (CameraMode* start = director->ActivateModeOnStart.Get()) start->SetCameraConfigMode("Default");
        if (CameraMode* current = director->GetCurrentCameraMode()) current->Reset();
    }
    if (MiniMap* map = MiniMap::Instance()) map->Target = sceneObject();

    // Ends any flight, and the panel is set along with it instead of waiting for Brain to notice a
    // change of state.
    ResetMoveState();
    SetSubPanel(false);
    if (SurfaceSensor* sensor = Sensor()) sensor->Reset();
    if (motor) motor->ResetCollisionNormal();
}

// ---------------------------------------------------------------- sounds

void Player::Footsteps() {
    // Flight borrows the footstep source for its own clips; on the ground the base class uses it.
    sky::AudioSource* source = AudioSource.Get();
    const AnimationController* motor = animController.Get();
    if (defMoveState == MoveState::Fly) {
        if (!source || !motor) return;
        if (!source->isPlaying()) {
            // The clips come from the default body when there is one, so other bodies need none of
            // their own.
            const Player* original = this;
            if (PlayerManager* players = PlayerManager::Find())
                if (Player* body = players->DefaulPlayer()) original = body;
            const auto& clips = original->FlySounds;
            if (!clips.empty()) {
                source->clip =
                    clips[static_cast<size_t>(sky::Random::Range(0, static_cast<int>(clips.size())))];
                source->Play();
                FlyingSound = true;
            }
        }
        const float s = std::max(std::fabs(motor->GetForwardAmount()), std::fabs(motor->GetStrafeAmount()));
        // This equals height / MaxHigh. At 100 of 200, h is 0.5, so with s = 1 the pitch is 1 +
        // 0.75 * 0.25 = 1.1875 and the volume 1.25 times the sound setting. Squaring keeps the
        // effect small near the ground.
        const float h = 1.0f - (motor->MaxHigh - transform().position().y) / motor->MaxHigh;
        source->pitch = s + 0.75f * h * h;
        source->volume = (s + h * h) * SoundManager::instance().GetSoundValue();
        return;
    }
    // The flag marks a source last used by flight. Pitch and volume are put back once, before the
    // base class plays steps through it, or the steps would keep the flight's pitch.
    if (FlyingSound && source) {
        source->Stop();
        source->pitch = 1.0f;
        source->volume = SoundManager::instance().GetSoundValue();
        FlyingSound = false;
    }
    Human::Footsteps();
}
