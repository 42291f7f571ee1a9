/*
 * Builds the weapon templates, the scene's shared shot effects, the weapon parts of the game
 * canvas and the hero's starting loadout. Helpers such as Gun, PunchVolume and RocketOf lay down a
 * common base and hand back a component, which the Build functions then tune; the block at the end
 * ties those functions to template names. Weapons refer to their rockets, traces and beams by
 * name, so a template must be registered before it is instantiated. AddCombat creates the managers
 * and canvas pieces, ArmHero fills the slot set, and BindWeaponReadOuts later finds the canvas
 * pieces by the names given here.
 */
#include "content/combat/Weapons.h"

#include "character/ShootinIKHandler.h"
#include "character/TargetManager.h"
#include "combat/AmmoManager.h"
#include "combat/EffectAreaProjectile.h"
#include "combat/LaserTracer.h"
#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeWeapon.h"
#include "combat/Projectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "combat/RangedWeaponVariants.h"
#include "combat/TraceSFX.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "combat/WeaponSlotButtons.h"
#include "content/Content.h"
#include "content/combat/Combos.h"
#include "content/scenes/SceneKit.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/GameplayUtils.h"
#include "frontend/ChooseWeaponPanel.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PlayerStoreProfile.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"

#include <string>

using sky::SceneObject;
using sky::Vector3;

namespace content {

// Covers what AimingLayers does plus SmallDynamic and Player. Rockets are put on SmallDynamic, so
// a ray with this mask can hit one in flight.
int ShootingLayers() {
    return sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject",
                                   "BigDynamic", "SmallDynamic", "Character", "Player");
}

// Leaves out SmallDynamic and Player, so an aiming ray passes through rockets and whatever is on
// the Player layer instead of settling on them.
int AimingLayers() {
    return sky::LayerMask::GetMask("Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject",
                                   "BigDynamic", "Character");
}

namespace {

// The offset is in the parent's space, so muzzles, grips and trigger volumes move and turn with
// the weapon they hang from.
SceneObject* Child(const char* name, SceneObject& parent, const Vector3& local) {
    SceneObject* o = SceneObject::Create(name, &parent);
    o->transform().SetLocalPosition(local);
    return o;
}

// A one-burst emitter of short-lived particles.
sky::ParticleSystem* Burst(SceneObject* o, const sky::Color& color, float speed) {
    auto* p = o->AddComponent<sky::ParticleSystem>();
    // With no play on awake, no loop and a zero rate, the emitter gives off nothing by itself;
    // particles appear when other code asks for them.
    p->playOnAwake = false;
    p->loop = false;
    p->rateOverTime = 0.0f;
    // Lifetime and speed together set how far a particle gets: a bullet trace at speed 300 covers
    // 300 * 0.08 = 24 units, while a flash at speed 1 moves just 0.08.
    p->startLifetime = 0.08f;
    p->startSpeed = speed;
    p->startSize = 0.2f;
    p->startColor = color;
    return p;
}

// What every gun shares: its model, the muzzle at the barrel's end, its sounds and its read-out icon.
template <class W> W* Gun(SceneObject& o, const char* name, float barrel) {
    o.SetLayer(sky::LayerMask::NameToLayer("Default"));
    // The minigun and the launcher look this child up by name once Gun returns and use the result
    // unchecked, so it must exist under exactly this name.
    Child("Model", o, Vector3(0.0f));
    auto* w = o.AddComponent<W>();
    w->Name = name;
    // Asset names are put together from the weapon's name: "Glock" gives Weapon_Glock, Shot_Glock
    // and Reload_Glock. A new gun needs assets named the same way; the hit sound is shared.
    w->image = std::string("Weapon_") + name;
    w->Muzzle = Child(RangedWeapon::MuzzleName, o, {0, 0.05f, barrel});
    w->SoundAttack = sky::AudioClip::Create(std::string("Shot_") + name, 0.4f);
    w->SoundHit = sky::AudioClip::Create("BulletHit", 0.2f);
    w->RechargeSound = sky::AudioClip::Create(std::string("Reload_") + name, 1.0f);
    // Defaults for an ordinary bullet gun. Builders change them on the returned pointer, as the
    // blaster does with the laser flash and the launcher does by clearing the tracer.
    w->ShotSfx = ShotSFXType::Gun;
    w->Tracer = WeaponTemplates::BulletTrace;
    return w;
}

// A two-handed gun's grip, where the hero's left hand goes while he aims.
void Grip(SceneObject& o, float z) {
    // The z offset runs along the barrel: the Ak74's 0.35 is halfway to its muzzle at 0.7. The
    // hint hangs from the grip, not from the gun, so moving the grip takes the hint along.
    SceneObject* grip = Child("Grip", o, {0, 0, z});
    auto* point = grip->AddComponent<IKPointOnGun>();
    point->LeftHandHintOnWeapon = Child("GripHint", *grip, {-0.2f, -0.2f, -0.1f});
}

// A punch's trigger volume, off until its swing switches it on.
MeleeDamageTrigger* PunchVolume(const char* name, SceneObject& fists, const Vector3& local) {
    SceneObject* o = Child(name, fists, local);
    auto* sphere = o->AddComponent<sky::SphereCollider>();
    sphere->SetRadius(0.35f);
    // A trigger reports overlaps without pushing bodies apart, so a swing passes through what it
    // hits.
    sphere->SetTrigger(true);
    sphere->SetEnabled(false);
    return o->AddComponent<MeleeDamageTrigger>();
}

// Returns the component and adds no combos, so the armed people's fists can reuse it and change
// just the damage; BuildFists adds the combos on top.
MeleeWeapon* Fists(SceneObject& o) {
    // The fists ride in the right hand at the end of the outstretched arm; both punches land in front of
    // the chest, a little to either side.
    constexpr float punchLength = 0.6f;
    // Offsets are measured from the hand. The two centres lie 0.3 apart around x = -0.73, and with
    // a radius of 0.35 the volumes overlap in the middle, so a target straight ahead is within
    // reach of either punch.
    MeleeDamageTrigger* left = PunchVolume("PunchLeft", o, {-0.88f, -0.12f, 0.6f});
    MeleeDamageTrigger* right = PunchVolume("PunchRight", o, {-0.58f, -0.12f, 0.6f});
    auto* w = o.AddComponent<MeleeWeapon>();
    w->MeleeAnimations = {{MeleeAttackState::PunchLeft1, left, punchLength},
                          {MeleeAttackState::PunchRight1, right, punchLength}};
    w->Name = "Fists";
    w->Archetype = WeaponArchetype::Melee;
    w->Type = WeaponTypes::None;
    w->WeaponNameInList = WeaponNameList::Fists;
    w->WeaponDamageType = DamageType::MeleeHit;
    w->Damage = 10.0f;
    // The same constant is the length of both punches, so the next attack comes due as the current
    // swing ends. Keep the two tied together when changing the pace.
    w->AttackDelay = punchLength;
    w->AttackDistance = 1.0f;
    w->MeleeType = MeleeWeaponType::Hand;
    w->image = "Weapon_Fists";
    return w;
}

void BuildFists(SceneObject& o) {
    Fists(o);
    AddWeaponCombos(o);
}

// The common base of the hero's pistol and the armed people's pistol. Combos belong in BuildGlock,
// because adding them here would give them to the armed people too.
RangedWeapon* Glock(SceneObject& o) {
    auto* w = Gun<RangedWeapon>(o, "Glock", 0.2f);
    w->Type = WeaponTypes::Pistol;
    w->AmmoType = AmmoTypes::mm9;
    w->WeaponNameInList = WeaponNameList::Glock;
    w->RangedWeaponType = RangedWeaponType::Pistol;
    w->AttackDistance = 80.0f;
    w->Damage = 20.0f;
    w->AttackDelay = 0.35f;
    w->AmmoCartridgeCapacity = 17;
    w->RechargeDelay = 1.2f;
    w->ScatterAngle = 1.5f;
    w->FireKickPower = 1.5f;
    w->ShootAlarmRange = 15.0f;
    w->AimOffset = {0.0f, 0.02f};
    return w;
}

void BuildGlock(SceneObject& o) {
    Glock(o);
    AddWeaponCombos(o);
}

// Split from BuildAk74 so that BuildNpcRifle can start from the same gun and overwrite five
// numbers. A change made here reaches both rifles.
RangedWeapon* Ak74(SceneObject& o) {
    auto* w = Gun<RangedWeapon>(o, "Ak74", 0.7f);
    w->Type = WeaponTypes::Rifle;
    w->AmmoType = AmmoTypes::mm762;
    w->WeaponNameInList = WeaponNameList::Ak74;
    w->RangedWeaponType = RangedWeaponType::AssaultRifle;
    w->AttackDistance = 150.0f;
    w->Damage = 25.0f;
    w->AttackDelay = 0.12f;
    w->AmmoCartridgeCapacity = 30;
    w->RechargeDelay = 2.0f;
    w->ScatterAngle = 2.5f;
    w->FireKickPower = 2.0f;
    w->ShootAlarmRange = 25.0f;
    w->AimOffset = {0.02f, 0.03f};
    Grip(o, 0.35f);
    return w;
}

void BuildAk74(SceneObject& o) {
    Ak74(o);
}

// ---------------------------------------------------------------- the armed people's weapons

// The city's armed people carry the hero's models with slower hands, weaker rounds and a reserve of their
// own; the range is how far off they open fire.
void BuildNpcPistol(SceneObject& o) {
    // What is not overwritten stays as Glock set it, the magazine and reload time included. Damage
    // over time drops from 20 / 0.35, about 57 a second, to 6 / 0.6 = 10.
    RangedWeapon* w = Glock(o);
    w->Damage = 6.0f;
    w->AttackDelay = 0.6f;
    w->ScatterAngle = 3.0f;
    w->RangedFireDistanceNPC = 20.0f;
    // Enough to fill the inherited 17-round magazine twice.
    w->AmmoOutOfCartridgeCount = 34;
}

void BuildNpcRifle(SceneObject& o) {
    // Damage over time drops from 25 / 0.12, about 208 a second, to 5 / 0.25 = 20. The reserve of
    // 60 fills the inherited 30-round magazine twice.
    RangedWeapon* w = Ak74(o);
    w->Damage = 5.0f;
    w->AttackDelay = 0.25f;
    w->ScatterAngle = 4.0f;
    w->RangedFireDistanceNPC = 25.0f;
    w->AmmoOutOfCartridgeCount = 60;
}

void BuildNpcFists(SceneObject& o) {
    Fists(o)->Damage = 5.0f;
}

void BuildNpcBat(SceneObject& o) {
    // Two swings of both arms; the bat's head sweeps in front of the chest.
    constexpr float swingLength = 0.8f;
    // The bat borrows the punches' trigger volumes. Here the two swings differ in height instead
    // of side: their centres are 0.4 apart, less than twice the 0.35 radius, so they overlap and
    // leave no gap between low and high.
    MeleeDamageTrigger* low = PunchVolume("SwingLow", o, {-0.58f, -0.3f, 0.7f});
    MeleeDamageTrigger* high = PunchVolume("SwingHigh", o, {-0.58f, 0.1f, 0.7f});
    Child("Model", o, Vector3(0.0f));
    auto* w = o.AddComponent<MeleeWeapon>();
    w->MeleeAnimations = {{MeleeAttackState::DoubleArmHit1, low, swingLength},
                          {MeleeAttackState::DoubleArmHit2, high, swingLength}};
    w->Name = "Bat";
    w->Archetype = WeaponArchetype::Melee;
    w->Type = WeaponTypes::Melee;
    w->WeaponDamageType = DamageType::MeleeHit;
    w->Damage = 12.0f;
    w->AttackDelay = swingLength;
    w->AttackDistance = 1.5f;
    w->MeleeType = MeleeWeaponType::DoubleHand;
    w->SoundAttack = sky::AudioClip::Create("BatSwing", 0.4f);
    w->SoundHit = sky::AudioClip::Create("BatHit", 0.3f);
}

void BuildShotgun(SceneObject& o) {
    auto* w = Gun<RangedWeapon>(o, "Shotgun", 0.6f);
    w->Type = WeaponTypes::Shotgun;
    w->AmmoType = AmmoTypes::cal12;
    w->WeaponNameInList = WeaponNameList::Shotgun;
    w->RangedWeaponType = RangedWeaponType::Shotgun;
    w->AttackDistance = 40.0f;
    w->Damage = 12.0f;
    w->AttackDelay = 0.9f;
    w->AmmoCartridgeCapacity = 6;
    w->RechargeDelay = 2.5f;
    w->ScatterAngle = 6.0f;
    w->ShotgunBulletsCount = 8;
    w->FireKickPower = 4.0f;
    w->ShootAlarmRange = 25.0f;
    w->AimOffset = {0.02f, 0.03f};
    Grip(o, 0.3f);
}

void BuildMinigun(SceneObject& o) {
    auto* w = Gun<MinigunRangedWeapon>(o, "Minigun", 0.9f);
    w->Type = WeaponTypes::Heavy;
    w->AmmoType = AmmoTypes::NATO556mm;
    w->WeaponNameInList = WeaponNameList::Minigun;
    w->RangedWeaponType = RangedWeaponType::Minigun;
    w->BigGun = true;
    // Relies on Gun having just made the model. The barrel added below is a child of that same
    // model, so it follows whatever is done to this object.
    w->WeaponObjects = {o.transform().Find("Model")->sceneObject()};
    w->AttackDistance = 120.0f;
    w->Damage = 18.0f;
    w->AttackDelay = 0.06f;
    w->AmmoCartridgeCapacity = 150;
    w->RechargeDelay = 4.0f;
    w->ScatterAngle = 4.0f;
    w->FireKickPower = 0.7f;
    w->ShootAlarmRange = 40.0f;
    // The barrel reaches firing speed in half a second of holding the trigger.
    w->RotateToShooting = 10.0f;
    // The half second is the ratio of these two values, 10 / 20 = 0.5, so changing one without the
    // other changes the wind-up time.
    w->CrankingCounter = 20.0f;
    w->RotatedObject = Child("Barrel", *o.transform().Find("Model")->sceneObject(), {0, 0, 0.5f});
    Grip(o, 0.4f);
}

void BuildBlaster(SceneObject& o) {
    auto* w = Gun<EnergyAmmoRangedWeapon>(o, "Blaster", 0.5f);
    w->Type = WeaponTypes::Rifle;
    w->AmmoType = AmmoTypes::Battery;
    w->WeaponNameInList = WeaponNameList::Blaster;
    w->RangedWeaponType = RangedWeaponType::Lasergun;
    // Replaces the bullet flash that Gun set. Shots are paid for through EnergyPerShot, so no
    // cartridge capacity or recharge delay is given here.
    w->ShotSfx = ShotSFXType::Laser;
    w->WeaponDamageType = DamageType::Energy;
    w->AttackDistance = 120.0f;
    w->Damage = 30.0f;
    w->AttackDelay = 0.4f;
    w->EnergyPerShot = 5.0f;
    w->FireKickPower = 1.0f;
    w->ShootAlarmRange = 20.0f;
    Grip(o, 0.25f);
    o.AddComponent<LaserTracer>()->LaserPrefab = WeaponTemplates::LaserBeam;
}

// A launcher on the shoulder: its rocket flies a little upward of the aim and leaves its smoke behind.
void BuildRocketLauncher(SceneObject& o) {
    auto* w = Gun<RangeWeaponProjectile>(o, "RocketLauncher", 0.8f);
    w->Type = WeaponTypes::Heavy;
    w->AmmoType = AmmoTypes::Rocket;
    w->WeaponNameInList = WeaponNameList::Launcher;
    w->RangedWeaponType = RangedWeaponType::RocketLauncher;
    w->BigGun = true;
    w->WeaponObjects = {o.transform().Find("Model")->sceneObject()};
    w->Tracer.clear(); // the rocket is its own trace
    // Names the template to launch. The blast's range, damage and force are set in BuildRocket, so
    // tuning the explosion means editing the rocket, not this launcher.
    w->Projectile = WeaponTemplates::Rocket;
    w->ProjectileSpeedRate = 40.0f;
    w->CurveRate = 0.02f;
    w->AttackDistance = 150.0f;
    w->Damage = 60.0f;
    w->WeaponDamageType = DamageType::Explosion;
    w->AttackDelay = 1.2f;
    // With a single round per load, every shot empties the launcher and calls for a reload.
    w->AmmoCartridgeCapacity = 1;
    w->RechargeDelay = 1.5f;
    w->FireKickPower = 2.0f;
    w->ShootAlarmRange = 40.0f;
    Grip(o, 0.3f);
}

// A rocket's body: a light, gravity-free ball with a short trail, exploding where it hits.
template <class P> P* RocketOf(SceneObject& o) {
    o.SetLayer(sky::LayerMask::NameToLayer("SmallDynamic"));
    auto* body = o.AddComponent<sky::RigidBody>();
    body->SetMass(5.0f);
    // Without gravity the rocket does not sink on its way, so its path comes from the launch and
    // the projectile component.
    body->SetUseGravity(false);
    o.AddComponent<sky::SphereCollider>()->SetRadius(0.15f);
    auto* trail = o.AddComponent<sky::TrailRenderer>();
    trail->time = 0.4f;
    // Added once the body, collider and trail are in place, and handed the trail directly. Range,
    // damage and force are left to the caller; both builders below set all three.
    auto* rocket = o.AddComponent<P>();
    rocket->Trail = trail;
    rocket->ExplosionPrefab = VehicleTemplates::Explosion;
    rocket->HitDamageType = DamageType::Explosion;
    return rocket;
}

void BuildRocket(SceneObject& o) {
    auto* rocket = RocketOf<BallisticProjectile>(o);
    rocket->ExplosionRange = 6.0f;
    rocket->ExplosionDamage = 120.0f;
    rocket->ExplosionForce = 800.0f;
    rocket->DetachedTrail = WeaponTemplates::RocketSmoke;
    // Longer than the 1.5 s a smoke particle lives, so the last puffs can fade out before the
    // detached trail's time is up.
    rocket->DetachedTrailLifeTime = 2.0f;
}

// Leaves a fire behind where it hits.
void BuildFireRocket(SceneObject& o) {
    auto* rocket = RocketOf<EffectAreaProjectile>(o);
    // Half the damage and force of the plain rocket and a range of 4 instead of 6, as the fire
    // area it names goes on working after the blast.
    rocket->ExplosionRange = 4.0f;
    rocket->ExplosionDamage = 60.0f;
    rocket->ExplosionForce = 400.0f;
    rocket->AreaEffectTemplate = ComboTemplates::FireArea;
}

void BuildRocketSmoke(SceneObject& o) {
    auto* p = o.AddComponent<sky::ParticleSystem>();
    // Stays still until started by other code. At 30 puffs a second living 1.5 s each, it settles
    // at about 45 puffs at once.
    p->playOnAwake = false;
    p->rateOverTime = 30.0f;
    p->startLifetime = 1.5f;
    p->startSpeed = 0.5f;
    p->startSize = 0.6f;
    p->startColor = {0.7f, 0.7f, 0.7f, 0.6f};
}

// The energy gun's beam, drawn by its tracer.
void BuildLaserBeam(SceneObject& o) {
    auto* line = o.AddComponent<sky::LineRenderer>();
    // The beam narrows to half its width and fades to 0.6 opacity towards its far end.
    line->style.startWidth = 0.06f;
    line->style.endWidth = 0.03f;
    line->style.startColor = {0.4f, 0.9f, 1.0f, 1.0f};
    line->style.endColor = {0.2f, 0.6f, 1.0f, 0.6f};
}

// AddCombat also calls this directly on the scene's shared trace object, so the template and the
// shared trace look the same.
void BuildBulletTrace(SceneObject& o) {
    Burst(&o, {1.0f, 0.9f, 0.6f, 1.0f}, 300.0f);
}

// ---------------------------------------------------------------- the scene's side

GunSFX* Flash(SceneObject* parent, const char* name, const sky::Color& color) {
    SceneObject* o = SceneObject::Create(name, parent);
    // The emitter sits on a child of its own and is not handed to GunSFX, which therefore has to
    // reach it through the hierarchy.
    Burst(SceneObject::Create("Burst", o), color, 1.0f);
    return o->AddComponent<GunSFX>();
}

sky::RectTransform* Place(const std::string& name, SceneObject* parent, const sky::Vector2& anchor,
                          const sky::Vector2& position, const sky::Vector2& size) {
    // Both anchors are the same point, so the size is absolute and does not stretch with the
    // parent. Anchor {1, 1} with position {-480, -120} means 480 left of and 120 below the
    // top-right corner.
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

void AddWeaponPanel(SceneObject* canvas, WeaponManager* weapons) {
    // Opened over the paused game by its button; choosing a weapon closes it again.
    SceneObject* panel = Panel("ChooseWeaponPanel", canvas, false);
    panel->AddComponent<ChooseWeaponPanel>();
    for (int i = 0; i < HeroSlots::Count; ++i) {
        // Centres the row: x runs from (0 - 2.5) * 220 = -550 to (5 - 2.5) * 220 = 550, leaving 20
        // between slots 200 wide. The 2.5 is (Count - 1) / 2 and has to follow a change of Count.
        auto* rt =
            Place("Slot" + std::to_string(i), panel, {0.5f, 0.5f}, {(i - 2.5f) * 220.0f, 0.0f}, {200, 200});
        rt->sceneObject()->AddComponent<sky::Image>();
        auto* button = rt->sceneObject()->AddComponent<sky::Button>();
        auto* helper = rt->sceneObject()->AddComponent<UIWeaponHelper>();
        // The same index ArmHero uses for the weapon set, so both must keep to the HeroSlots
        // order.
        helper->RelatedSlotIndex = i;
        helper->EmptySlotIcon = "EmptySlot";
        auto* icon = Place("WeaponIcon", rt->sceneObject(), {0.5f, 0.5f}, {0, 0}, {160, 160});
        helper->WeaponIcon = icon->sceneObject()->AddComponent<sky::Image>();
        // The icon covers most of the slot; it lets touches through so that they reach the button
        // beneath.
        helper->WeaponIcon->raycastTarget = false;
        // Bound by method name, which the compiler does not check: renaming OnClick, or OpenPanel
        // below, has to be repeated here.
        button->onClick.Bind(rt->sceneObject(), "OnClick");
    }
    weapons->chooseWeaponPanel = panel;

    auto* open = Place("WeaponButton", canvas, {1, 1}, {-480, -120}, {150, 150});
    open->sceneObject()->AddComponent<sky::Image>();
    open->sceneObject()->AddComponent<sky::Button>()->onClick.Bind(panel, "OpenPanel");
}

void AddReadOuts(SceneObject* canvas) {
    // BindWeaponReadOuts looks up this text and the image below by these names. The text starts
    // disabled and has to be switched on by whoever fills it.
    auto* ammo = Label("AmmoText", canvas, "");
    ammo->rectTransform()->SetAnchors({1, 1}, {1, 1});
    ammo->rectTransform()->SetAnchoredPosition({-700, -100});
    ammo->SetEnabled(false);
    auto* weapon = Place("WeaponImage", canvas, {1, 1}, {-700, -180}, {160, 100});
    weapon->sceneObject()->AddComponent<sky::Image>()->raycastTarget = false;
}

void AddCrosshair(SceneObject* canvas) {
    auto* start = Place("CrosshairStart", canvas, {0.5f, 0.5f}, {0, 60}, {80, 80});
    auto* cross = Place("Crosshair", canvas, {0.5f, 0.5f}, {0, 60}, {64, 64});
    auto* image = cross->sceneObject()->AddComponent<sky::Image>();
    image->sprite = "Crosshair";
    image->raycastTarget = false;
    TargetManager* aiming = TargetManager::Instance();
    // Without a target manager the crosshair stays on the canvas but is wired to nothing, so the
    // manager has to exist before AddCombat runs.
    if (!aiming) return;
    aiming->CrosshairImage = image;
    aiming->CrosshairStart = start;
    aiming->ShootingLayerMask = ShootingLayers();
    aiming->AimingLayerMask = AimingLayers();
}

} // namespace

void AddCombat(SceneObject* gameCanvas) {
    // The root stays inactive while its managers get their effects and panel, and is switched on
    // as the last step.
    SceneObject* root = InactiveRoot("Combat");
    SceneObject::Create("AmmoManager", root)->AddComponent<AmmoManager>();

    SceneObject* effects = SceneObject::Create("WeaponManager", root);
    auto* weapons = effects->AddComponent<WeaponManager>();
    weapons->GunShotSfx = Flash(effects, "GunShotSfx", {1.0f, 0.8f, 0.3f, 1.0f});
    weapons->LaserShotSfx = Flash(effects, "LaserShotSfx", {0.3f, 0.8f, 1.0f, 1.0f});
    weapons->AlternativeLaserShotSfx = Flash(effects, "AlternativeLaserShotSfx", {1.0f, 0.3f, 0.3f, 1.0f});
    SceneObject* trace = SceneObject::Create("TraceSFX", effects);
    BuildBulletTrace(*trace);
    trace->AddComponent<TraceSFX>();

    AddReadOuts(gameCanvas);
    AddWeaponPanel(gameCanvas, weapons);
    AddCrosshair(gameCanvas);
    root->SetActive(true);
}

void ArmHero(SceneObject& hero) {
    auto* controller = hero.AddComponent<WeaponController>();
    hero.AddComponent<PlayerStoreProfile>();
    controller->AudioSource = hero.AddComponent<sky::AudioSource>();

    // Weapons hang from the right hand's bone so that they follow the animation. On a model
    // without this path the holder falls back to the hero's own root.
    sky::Transform* hand =
        hero.transform().Find("Model/metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R");
    SceneObject* holder = SceneObject::Create("WeaponsPlaceholder", hand ? hand->sceneObject() : &hero);
    // Rows must keep the HeroSlots order, as a row's position becomes its index in the weapon set
    // and is read back below through HeroSlots::Universal. A null weapon leaves the slot with a
    // type and a holder but no prefab or instance.
    const struct {
        WeaponSlotTypes type;
        const char* weapon;
    } slots[HeroSlots::Count] = {
        {WeaponSlotTypes::None, WeaponTemplates::Fists},
        {WeaponSlotTypes::Melee, nullptr},
        {WeaponSlotTypes::Additional, WeaponTemplates::Glock},
        {WeaponSlotTypes::Main, nullptr},
        {WeaponSlotTypes::Heavy, nullptr},
        {WeaponSlotTypes::Universal, nullptr},
    };
    for (const auto& s : slots) {
        WeaponSlot slot;
        slot.WeaponSlotType = s.type;
        slot.Placeholder = holder;
        if (s.weapon) {
            // The weapons a new hero starts with are his from the start, hidden in the hand.
            slot.WeaponPrefab = s.weapon;
            SceneObject* copy = sky::Instantiate(s.weapon, Vector3(0.0f), sky::Quat::Identity(), holder);
            copy->SetName(s.weapon);
            // Puts the copy exactly on the holder, whatever space the position given to
            // Instantiate is measured in.
            copy->transform().SetLocalPosition(Vector3(0.0f));
            copy->SetActive(false);
            // Looked up through the base type, so it works for fists and guns alike. It must be
            // set before push_back, which copies the slot into the set.
            slot.WeaponInstance = copy->GetComponent<Weapon>();
        }
        controller->WeaponSet.Slots.push_back(slot);
    }
    // The universal slot waits to be bought once the shop knows its item.
    if (ItemsManager* items = ItemsManager::Instance())
        controller->WeaponSet.Slots[HeroSlots::Universal].BuyToUnlock =
            items->GetItem(ItemIds::UniversalSlot);

    auto* ik = hero.AddComponent<ShootinIKHandler>();
    // Fixed to the body, not to a gun: the target lies in front of the chest and the hint lower
    // and to the left, so the arm bends outward.
    ik->leftIKHandTarget = Child("LeftHandTarget", hero, {0.2f, 1.4f, 0.4f});
    ik->leftIKHandHint = Child("LeftHandHint", hero, {-0.3f, 1.2f, 0.1f});
}

// Call it after AddCombat has made both pieces. With no canvas, or a piece not found, the matching
// field keeps its earlier value.
void BindWeaponReadOuts(WeaponController& controller, SceneObject* gameCanvas) {
    if (!gameCanvas) return;
    if (sky::Transform* text = gameCanvas->transform().Find("AmmoText"))
        controller.AmmoText = text->sceneObject()->GetComponent<sky::Text>();
    if (sky::Transform* image = gameCanvas->transform().Find("WeaponImage"))
        controller.WeaponImage = image->sceneObject()->GetComponent<sky::Image>();
}

// Each name is tied to a function that fills a fresh object when the template is instantiated.
// Templates lean on one another by name, for example RocketLauncher on Rocket and Rocket on
// RocketSmoke, so removing a line here also breaks the templates that name it.
CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(WeaponTemplates::Fists, BuildFists);
    sky::Engine::RegisterTemplate(WeaponTemplates::Glock, BuildGlock);
    sky::Engine::RegisterTemplate(WeaponTemplates::Ak74, BuildAk74);
    sky::Engine::RegisterTemplate(WeaponTemplates::Shotgun, BuildShotgun);
    sky::Engine::RegisterTemplate(WeaponTemplates::Minigun, BuildMinigun);
    sky::Engine::RegisterTemplate(WeaponTemplates::Blaster, BuildBlaster);
    sky::Engine::RegisterTemplate(WeaponTemplates::RocketLauncher, BuildRocketLauncher);
    sky::Engine::RegisterTemplate(WeaponTemplates::Rocket, BuildRocket);
    sky::Engine::RegisterTemplate(ComboTemplates::FireRocket, BuildFireRocket);
    sky::Engine::RegisterTemplate(WeaponTemplates::RocketSmoke, BuildRocketSmoke);
    sky::Engine::RegisterTemplate(WeaponTemplates::BulletTrace, BuildBulletTrace);
    sky::Engine::RegisterTemplate(WeaponTemplates::LaserBeam, BuildLaserBeam);
    sky::Engine::RegisterTemplate(WeaponTemplates::NpcPistol, BuildNpcPistol);
    sky::Engine::RegisterTemplate(WeaponTemplates::NpcRifle, BuildNpcRifle);
    sky::Engine::RegisterTemplate(WeaponTemplates::NpcFists, BuildNpcFists);
    sky::Engine::RegisterTemplate(WeaponTemplates::NpcBat, BuildNpcBat);
}

} // namespace content
