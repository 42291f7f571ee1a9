/*
 * Runs a pooled vehicle body through its life: set-up, a driving controller attached and removed,
 * water and sector checks, contact damage and sounds, and teardown. Awake prepares what a copy
 * keeps, while Init and DeInit bracket one period of service, with inService making a repeated
 * DeInit do nothing. Drive fills the controller field; GetOut moves that controller to
 * oldController until its own DeInit calls back and ControllerTornDown hands it to the pool.
 * FixedUpdate refreshes waterDepth, a routine turns it into DeepInWater twice a second, and later
 * physics steps act on that flag against whoever sits inside.
 */
#include "vehicles/DrivableVehicle.h"

#include "character/HitEntity.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/WaterSensor.h"
#include "city/DriverStatus.h"
#include "city/DummyDriver.h"
#include "city/TrafficDriver.h"
#include "foundation/GameManager.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "quests/GameEventManager.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

#include <fmt/format.h>
#include <stdexcept>

namespace {

// Null when no pool exists, so each caller has to test the result before using it.
PoolManager* Pool() {
    return PoolManager::HasInstance() ? &PoolManager::Instance() : nullptr;
}

// The slots are static, so the first body to wake fills them for all. Since 0 means unresolved, a
// layer whose number really is 0 is looked up again by each body, with the same result.
void ResolveLayer(int& slot, const char* name) {
    if (slot == 0) slot = sky::LayerMask::NameToLayer(name);
}

// What the hit vehicle or wall takes for an impact.
constexpr float kEffectSpeed = 7.0f;     // people and vehicles sound above this
constexpr float kLightPropSpeed = 2.0f;  // props sound above this
constexpr float kLightPropMass = 5.0f;   // lighter props make the soft sound
constexpr float kHitTimerRate = 2.0f;    // the light-prop throttle runs down twice as fast as time
constexpr float kVerySlowUpdate = 10.0f; // out-of-sector check
constexpr float kWaterCheckPeriod = 0.5f;

} // namespace

// ---------------------------------------------------------------- template check and life cycle

void DrivableVehicle::CheckPooledTemplate(const std::string& templateName) const {
    // Throws, so the first failed requirement ends the check and the tests below can rely on the
    // earlier ones.
    auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("Vehicle template '" + templateName + "' is refused: " + why);
    };
    if (VehicleControllerPrefab.empty()) refuse("no VehicleControllerPrefab");
    if (!sky::Engine::HasTemplate(VehicleControllerPrefab))
        refuse("its controller template '" + VehicleControllerPrefab + "' is not registered");
    // The member WaterSensor hides the class of the same name, hence the leading colons here and
    // further down. Either an authored reference or a sensor among the children is enough.
    if (!WaterSensor && !GetComponentInChildren<::WaterSensor>(true)) refuse("no water sensor");
    auto* source = GetComponentInChildren<VehicleSource>(true);
    // Awake takes boxSource from the VehicleSource, and AddObstacle sizes the navigation obstacle
    // from it.
    if (!source || !source->GetComponent<sky::BoxCollider>()) refuse("no VehicleSource with a box collider");
    if (!GetComponentInChildren<VehicleStatus>(true)) refuse("no VehicleStatus");
}

void DrivableVehicle::Awake() {
    ResolveLayer(terrainLayerNumber, "Terrain");
    ResolveLayer(chatacterLayerNumber, "Character");
    ResolveLayer(staticObjectLayerNumber, "SimpleStaticObject");
    ResolveLayer(smallDynamicLayerNumber, "SmallDynamic");
    ResolveLayer(complexStaticObjectLayerNumber, "ComplexStaticObject");
    ResolveLayer(bigDynamicLayerNumber, "BigDynamic");
    ResolveLayer(defaultLayerNumber, "Default");
    AnimateGetInOut = true;
    vehicleSource = GetComponentInChildren<VehicleSource>(true);
    if (VehicleSource* source = vehicleSource.Get()) {
        boxSource = source->SourceCollider();
        source->SetOwner(this);
    }
    // The callback holds a bare this. That works because the body owns the proc, which therefore
    // cannot outlive it.
    verySlowUpdateProc = std::make_unique<SlowUpdateProc>([this] { CheckSector(); }, kVerySlowUpdate);
}

// Brakes the wheels at each enable, so a body coming back into use does not roll off before
// somebody drives it.
void DrivableVehicle::OnEnable() {
    StopVehicle();
    StartRoutine(CheckingIsOnWater());
}

sky::Routine DrivableVehicle::CheckingIsOnWater() {
    while (enabled()) {
        const sky::Transform& t = transform();
        // waterDepth is the height of the water surface, not a depth. With the limit at 0.8, an
        // upright body at height 10 is deep once the surface passes 10.8. Upside down, up().y is
        // -1 and the limit drops to 9.2, so an overturned body counts as deep sooner.
        DeepInWater = waterDepth > t.position().y + t.up().y * MaxAcceptableWaterHigh;
        co_await sky::Wait::Seconds(kWaterCheckPeriod);
    }
}

void DrivableVehicle::Init() {
    inService = true;
    // With no colours authored any index is out of range, and GetVehicleColor then answers white.
    m_ColorIndex = sky::Random::Range(0, static_cast<int>(m_Colors.size()));
    if (VehicleControllerPrefab.empty())
        throw std::runtime_error(
            fmt::format("{0} DrivableVehicle is missing VehicleControllerPrefab", sceneObject()->name()));
    if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true, true);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    ChangeColor(m_Renderers);
    if (!WaterSensor) WaterSensor = GetComponentInChildren<::WaterSensor>();
    if (::WaterSensor* sensor = WaterSensor.Get()) sensor->Init();
}

void DrivableVehicle::DeInit() {
    // A wreck's teardown runs this before the pool's return runs it again.
    if (!inService) return;
    // Cleared before the work starts, so a DeInit reached again from one of the calls below
    // returns at once.
    inService = false;
    AnimateGetInOut = true;
    if (VehicleController* attached = controller.Get()) {
        // The field is emptied before the controller goes back, so nothing run by the return can
        // find it through Controller().
        controller.Reset();
        ReturnController(attached);
    }
    // A controller still in its exit sequence would otherwise stay inside the body.
    if (VehicleController* leaving = oldController.Get()) {
        oldController.Reset();
        ReturnController(leaving);
    }
    RemoveObstacle();
    if (::WaterSensor* sensor = WaterSensor.Get()) sensor->Reset();
}

// Passes an empty callback, so ControllerTornDown, with its substrate switch and get-out event, is
// not triggered from here. The qualified call bypasses any override of DeInit in the controller's
// class.
void DrivableVehicle::ReturnController(VehicleController* c) {
    // The base teardown only: a kind's exit sequence has no vehicle to finish on.
    if (c->IsInitialized || c->VehicleSpecific) c->VehicleController::DeInit(std::function<void()>{});
    if (PoolManager* pool = Pool()) pool->ReturnToPool(c);
}

// ---------------------------------------------------------------- driving

void DrivableVehicle::Drive(HitEntity* driver) {
    // A body takes one controller at a time: a second Drive while one is attached does nothing.
    if (VehicleControllerPrefab.empty() || controller) return;
    PoolManager* pool = Pool();
    if (!pool) return;
    ChangeSubstrate(false);
    if (!vehStatus) {
        vehStatus = GetComponentInChildren<VehicleStatus>();
        if (VehicleStatus* status = vehStatus.Get()) status->Initialization(true, true);
    }
    VehicleStatus* status = vehStatus.Get();
    if (status) {
        status->SetCameraIgnoreCollision();
        // Without a driver the body belongs to no faction. GetOut and ResetDriver put it back to
        // the same value.
        status->Faction = driver ? driver->Faction : Faction::NoneFaction;
    }
    // The drive starts from rest, whatever speed the body had before.
    if (sky::RigidBody* rb = MainRigidbody()) rb->SetVelocity(sky::Vec3::zero);
    auto* taken = pool->GetFromPool<VehicleController>(VehicleControllerPrefab);
    if (!taken) return;
    // The event holds a reference to the model rather than to the vehicle. The model thus
    // reappears whichever path returns the controller, and nothing happens if it has been
    // destroyed by then.
    sky::Ref<sky::SceneObject> simpleModel = SimpleModel;
    pool->AddBeforeReturnEvent(taken, PoolEventProcessor::PoolEvent([simpleModel](sky::SceneObject*) {
                                   if (sky::SceneObject* model = simpleModel.Get()) model->SetActive(true);
                               }));
    taken->sceneObject()->SetParent(sceneObject(), false);
    taken->transform().SetLocalPosition(sky::Vec3::zero);
    taken->transform().SetLocalRotation(sky::Quat::Identity());
    // Set before Init, so code that Init runs can already reach the controller through the
    // vehicle.
    controller = taken;
    taken->Init(this);
    if (sky::SceneObject* model = SimpleModel.Get()) model->SetActive(false);
    if (auto* traffic = GetComponentInChildren<TrafficDriver>()) pool->ReturnToPool(traffic);
    if (auto* bus = GameEventManager::Find()) bus->Event().GetIntoVehicleEvent(this);
    AnimateGetInOut = true;
}

// First half of leaving. The controller field is empty at once, but the controller may stay on the
// body until its exit sequence ends and the callback runs ControllerTornDown.
void DrivableVehicle::GetOut() {
    CurrentDriver.Reset();
    if (VehicleController* attached = controller.Get()) {
        // Stored before DeInit is called, because the callback may run inside that call and looks
        // for the controller here.
        oldController = attached;
        controller.Reset();
        // The callback can come late, so it holds a checked reference and does nothing if the
        // vehicle has been destroyed meanwhile.
        sky::Ref<DrivableVehicle> self = this;
        attached->DeInit([self] {
            if (DrivableVehicle* vehicle = self.Get()) vehicle->ControllerTornDown();
        });
    }
    if (VehicleStatus* status = GetVehicleStatus()) {
        status->RemoveCameraIgnoreCollision();
        status->Faction = Faction::NoneFaction;
    }
}

// Second half of GetOut. If DeInit of the vehicle has already returned the leaving controller,
// oldController is empty and nothing is returned twice.
void DrivableVehicle::ControllerTornDown() {
    ChangeSubstrate(true);
    if (VehicleController* old = oldController.Get()) {
        oldController.Reset();
        if (PoolManager* pool = Pool()) pool->ReturnToPool(old);
    }
    if (auto* bus = GameEventManager::Find()) bus->Event().GetOutVehicleEvent(this);
}

bool DrivableVehicle::IsAbleToEnter() const {
    sky::RigidBody* rb = MainRigidbody();
    // The length of the velocity counts, so reversing or sliding sideways at speed also keeps
    // people out. At exactly 20 m/s entry is refused; a body without a rigid body counts as
    // standing.
    const float speed = rb ? sky::Vec3::Magnitude(rb->velocity()) : 0.0f;
    return speed < MaxSpeedToEnter && !isTransformer;
}

sky::Vector3 DrivableVehicle::GetExitPosition(bool toLeft) const {
    const auto& points = VehiclePoints.EnterFromPositions;
    const size_t index = toLeft ? 1 : 0;
    // A missing door point falls back to the body's own position. With a single authored point,
    // the right exit uses it and the left exit gets the body's position.
    if (index >= points.size() || !points[index]) return transform().position();
    return points[index]->transform().position();
}

bool DrivableVehicle::PointOnTheLeft(const sky::Vector3& point) const {
    sky::RigidBody* rb = MainRigidbody();
    const sky::Transform& t = rb ? rb->transform() : transform();
    const sky::Vector3 p = t.position();
    return sky::Vec3::Distance(point, p + t.right()) < sky::Vec3::Distance(point, p - t.right());
}

// Seats an AI driver and ties the seat to his pooling: when he goes back to the pool, the event
// below empties DummyDriver and normally clears the driver and faction as well.
void DrivableVehicle::SetDummyDriver(::DummyDriver* driver) {
    if (!driver) return;
    DummyDriver = driver;
    CurrentDriver = driver->DriverStatus.Get();
    PoolManager* pool = Pool();
    if (!pool) return;
    sky::Ref<DrivableVehicle> self = this;
    pool->AddBeforeReturnEvent(driver, PoolEventProcessor::PoolEvent([self](sky::SceneObject*) {
                                   DrivableVehicle* vehicle = self.Get();
                                   if (!vehicle) return;
                                   vehicle->DummyDriver.Reset();
                                   auto* interactions = PlayerInteractionsManager::Find();
                                   // The vehicle the player used last keeps its driver and
                                   // faction. Drive may already have set the faction for the new
                                   // driver, and ResetDriver would wipe it.
                                   if (interactions && interactions->LastDrivableVehicle == vehicle) return;
                                   vehicle->ResetDriver();
                               }));
}

void DrivableVehicle::ResetDriver() {
    CurrentDriver.Reset();
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = Faction::NoneFaction;
}

// ---------------------------------------------------------------- obstacle, wheels, body

bool DrivableVehicle::AddObstacle() {
    // One obstacle per body; false tells the caller that it was there already.
    if (obstacle) return false;
    auto* carving = sceneObject()->AddComponent<sky::NavigationObstacle>();
    carving->shape = sky::NavigationObstacle::Shape::Box;
    // Without a source box the obstacle keeps its default centre and size.
    if (sky::BoxCollider* box = boxSource.Get()) {
        carving->center = box->center();
        carving->size = box->size();
    }
    carving->carveOnlyStationary = false; // walkers route around it while it moves too
    obstacle = carving;
    return true;
}

void DrivableVehicle::RemoveObstacle() {
    if (sky::NavigationObstacle* o = obstacle.Get()) sky::Destroy(o);
    // Emptied at once, so AddObstacle can add a new obstacle without depending on when the old one
    // is really gone.
    obstacle.Reset();
}

void DrivableVehicle::StopVehicle() {
    // Inactive children are included, because ChangeSubstrate may have switched off the object
    // that holds the wheels.
    for (auto* wheel : sceneObject()->GetComponentsInChildren<sky::WheelCollider>(true))
        wheel->brakeTorque = BrakeTorqueOnStart;
}

void DrivableVehicle::ChangeSubstrate(bool isSubstrate) {
    // The two are swapped as a pair. A body that lacks either one stays as authored, since hiding
    // its wheels with no substitute would leave it without support.
    if (!Wheels || !VehicleSubstrateColider) return;
    Wheels->SetActive(!isSubstrate);
    VehicleSubstrateColider->SetActive(isSubstrate);
}

void DrivableVehicle::ApplyCenterOfMass(sky::SceneObject* centerOfMass) {
    sky::RigidBody* rb = MainRigidbody();
    // The point's local position does not include the body's scale, so it is multiplied in: a
    // point at (0, -0.5, 0) on a body scaled by 2 gives (0, -1, 0).
    if (rb && centerOfMass)
        rb->SetCenterOfMass(
            sky::Vec3::Scale(centerOfMass->transform().localPosition(), transform().localScale()));
    CalculateInertiaTensor();
}

// Treats the body as a solid box the size of the status collider. For a size of 2 by 1.5 by 4 and
// a mass of 1000, the x moment is (2.25 + 16) * 1000 * 0.083 = 1514.75, the y moment 1660 and the
// z moment 518.75.
void DrivableVehicle::CalculateInertiaTensor() {
    sky::RigidBody* rb = MainRigidbody();
    VehicleStatus* status = GetVehicleStatus();
    auto* collider = status ? status->GetComponent<sky::Collider>() : nullptr;
    if (!rb || !collider) return;
    const sky::Quaternion saved = rb->rotation();
    // Collider bounds are aligned to the world axes and grow when the body is turned. It is
    // therefore measured unrotated, and the saved rotation is put back at the end.
    rb->SetRotation(sky::Quat::Identity());
    const sky::Vector3 size = collider->bounds().size();
    const float a = size.x, b = size.y, c = size.z, m = rb->mass();
    rb->SetInertiaTensorRotation(sky::Quat::Identity());
    rb->SetInertiaTensor({(b * b + c * c) * m * MagicConstant, (a * a + c * c) * m * MagicConstant,
                          (a * a + b * b) * m * MagicConstant});
    rb->SetAngularVelocity(sky::Vec3::zero);
    rb->SetRotation(saved);
}

void DrivableVehicle::ChangeColor(const std::vector<sky::Ref<sky::Renderer>>& renderers) {
    if (!Tuning) return;
    for (const auto& ref : renderers)
        if (sky::Renderer* r = ref.Get()) {
            // Reads the renderer's current overrides first, so setting the tint keeps the others.
            // The one block is reused for each renderer.
            r->GetPropertyBlock(m_PropertyBlock);
            m_PropertyBlock.SetColor("_ColorTint", GetVehicleColor());
            r->SetPropertyBlock(m_PropertyBlock);
        }
}

sky::Color DrivableVehicle::GetVehicleColor() const {
    if (m_ColorIndex < 0 || m_ColorIndex >= static_cast<int>(m_Colors.size())) return sky::Color::White();
    return m_Colors[static_cast<size_t>(m_ColorIndex)];
}

float DrivableVehicle::Speed() {
    sky::RigidBody* rb = MainRigidbody();
    // Only motion along the forward axis counts: 10 m/s ahead gives 36, 10 m/s in reverse gives
    // -36 and a pure sideways slide gives 0.
    return rb ? sky::Vec3::Dot(rb->velocity(), transform().forward()) * 3.6f : 0.0f;
}

bool DrivableVehicle::DriverIsVulnerable() {
    VehicleStatus* status = GetVehicleStatus();
    // A body without a status counts as unarmoured, so its driver can be hurt.
    return !(status && status->IsArmored);
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
    // Found on first use and cached. The search runs again whenever the reference is empty.
    if (!vehStatus) vehStatus = GetComponentInChildren<VehicleStatus>(true);
    return vehStatus.Get();
}

sky::RigidBody* DrivableVehicle::MainRigidbody() const {
    if (!mainRigidbody) mainRigidbody = GetComponent<sky::RigidBody>();
    return mainRigidbody.Get();
}

const VehicleSpecific* DrivableVehicle::VehicleSpecificModel() const {
    if (VehicleSpecificPrefab.empty()) return nullptr;
    return TemplateComponent<VehicleSpecific>(VehicleSpecificPrefab);
}

void DrivableVehicle::DestroyVehicle() {
    // A traffic driver takes over the whole despawn, so nothing below may run after it.
    if (auto* traffic = GetComponentInChildren<TrafficDriver>()) {
        traffic->DestroyVehicle();
        return;
    }
    PoolManager* pool = Pool();
    // A body the pool does not accept is destroyed instead.
    if (pool && pool->ReturnToPool(sceneObject())) return;
    if (GameManager::ShowDebugs) sky::Log::Info("Shouldn't happen: Vehicle Destroy on DrivableVehicle");
    sky::Destroy(sceneObject());
}

// ---------------------------------------------------------------- physics step

void DrivableVehicle::FixedUpdate() {
    verySlowUpdateProc->ProceedOnFixedUpdate();
    // Stops falling once it reaches -1, as anything below 0 already lets the next sound through.
    if (hitTimer > -1.0f) hitTimer -= kHitTimerRate * sky::Time::fixedDeltaTime();
    ::WaterSensor* sensor = WaterSensor.Get();
    // The sensor keeps the last surface it met; out of the water there is no surface to be deep under.
    waterDepth =
        sensor && sensor->InWater() ? sensor->CurrWaterSurfaceHeight() : WaterSensor::defaultSurfaceHeight;
    // DeepInWater can be up to half a second old, so InWater is tested again: a body just lifted
    // out must not drown its driver on a stale flag.
    if (sensor && sensor->InWater() && DeepInWater)
        if (DriverStatus* driver = CurrentDriver.Get()) {
            driver->Drowning(waterDepth, 1.0f);
            if (auto* bus = GameEventManager::Find()) bus->Event().VehicleDrawingEvent(this);
        }
    if (DeepInWater)
        if (::DummyDriver* seated = DummyDriver.Get()) {
            seated->DropRagdoll(nullptr, sky::Vec3::zero, false, true, waterDepth);
            // Clears CurrentDriver too, so the drowning branch above no longer acts on a driver
            // who has been thrown out.
            ResetDriver();
        }
    CheckLocationOnGround();
}

void DrivableVehicle::CheckSector() {
    if (!SectorManager::HasInstance()) return;
    if (!SectorManager::Instance().IsInActiveSector(transform().position())) DestroyVehicle();
}

// ---------------------------------------------------------------- contacts

void DrivableVehicle::OnCollisionEnter(const sky::Collision& collision) {
    // Comes before the damage threshold because sounds have limits of their own: a light knock is
    // heard without hurting anything.
    Effects(collision);
    if (collision.contacts.empty() || !collision.collider) return;
    const sky::ContactPoint& contact = collision.contacts.front();
    // Positive while the bodies approach; a separating contact hurts as much and never heals.
    const float impact = std::abs(sky::Vec3::Dot(collision.relativeVelocity, contact.normal));
    // Only the speed along the contact normal counts, so a glancing scrape may do nothing. At the
    // defaults, 6.9 m/s ends here and 10 m/s gives 100 damage. Ending here also skips
    // OnCollisionSpecific.
    if (impact < SpeedForImpact) return;
    const float damage = impact * DamagePerSpeed;
    sky::SceneObject* other = collision.collider->sceneObject();
    const int layer = other->layer();
    if (layer == bigDynamicLayerNumber) {
        // The collider that was hit may sit above or below the status in the hierarchy, so both
        // directions are searched.
        VehicleStatus* hit = other->GetComponentInChildren<VehicleStatus>();
        if (!hit) hit = other->GetComponentInParent<VehicleStatus>();
        if (hit) {
            const sky::Vector3 toContact = contact.point - transform().position();
            const float distance = sky::Vec3::Magnitude(toContact);
            // A contact practically at the body's origin has no usable direction; zero avoids
            // dividing by almost nothing.
            const sky::Vector3 direction = distance > 0.00001f ? toContact / distance : sky::Vec3::zero;
            hit->OnHit(DamageType::Collision, CurrentDriver.Get(), damage, contact.point, direction, 0.0f);
        }
    }
    if (DamagingFromCollision && (layer == complexStaticObjectLayerNumber ||
                                  layer == staticObjectLayerNumber || layer == terrainLayerNumber))
        if (VehicleStatus* own = GetVehicleStatus())
            own->OnHit(DamageType::Collision, CurrentDriver.Get(), damage, contact.point,
                       sky::Vec3::Normalized(contact.normal), 0.0f);
    OnCollisionSpecific(collision);
}

void DrivableVehicle::Effects(const sky::Collision& collision) {
    if (collision.contacts.empty() || !collision.collider) return;
    sky::SceneObject* other = collision.collider->sceneObject();
    const int layer = other->layer();
    // Ground contact makes neither sound nor particles.
    if (layer == terrainLayerNumber) return;
    const sky::ContactPoint& contact = collision.contacts.front();
    const float s = std::abs(sky::Vec3::Dot(collision.relativeVelocity, contact.normal));
    auto play = [&](TypeOfSound sound) {
        if (PointSoundManager* sounds = PointSoundManager::Instance())
            sounds->PlaySoundAtPoint(contact.point, sound);
    };
    TypeOfSound kind = TypeOfSound::None;
    if (layer == chatacterLayerNumber && s > kEffectSpeed) {
        // A hero who is a transformer sounds like metal rather than like a person. Character hits
        // return right after their sound, so they give no particles and no strong-hit sound.
        const bool robot = other->CompareTag("Player") && [] {
            auto* interactions = PlayerInteractionsManager::Find();
            auto* hero = interactions ? dynamic_cast<Human*>(interactions->Player()) : nullptr;
            return hero && hero->IsTransformer;
        }();
        play(robot ? TypeOfSound::CarHitCar : TypeOfSound::CarHitHuman);
        return;
    }
    if (layer == staticObjectLayerNumber || layer == complexStaticObjectLayerNumber) {
        kind = TypeOfSound::CarHit;
    } else if ((layer == bigDynamicLayerNumber && s > kEffectSpeed) || layer == defaultLayerNumber) {
        kind = TypeOfSound::CarHitCar;
    } else if (layer == smallDynamicLayerNumber && s > kLightPropSpeed) {
        if (sky::RigidBody* prop = collision.rigidbody) {
            // Limits how often light props sound: the timer restarts at 1 and falls by 2 per
            // second, so the next sound can come after just over half a second.
            if (prop->mass() < kLightPropMass && hitTimer < 0.0f) {
                hitTimer = 1.0f;
                play(TypeOfSound::CarHitHuman);
            }
            // Props with a rigid body end here whether or not they sounded, so they cause no
            // particles.
            return;
        }
        kind = TypeOfSound::CarHit;
    } else {
        return;
    }
    // From 30 m/s upward the strong sound replaces the one chosen by layer: a wall hit at 12 m/s
    // plays CarHit, at 30 StrongCarHit.
    play(s >= relativeSpeedForStrongHit ? TypeOfSound::StrongCarHit : kind);
    if (VehicleController* c = controller.Get()) c->Particles(collision);
}

// ---------------------------------------------------------------- door test

bool DrivableVehicle::IsDoorBlockedOffset(int blockedLayerMask, HitEntity* /*driver*/, sky::Vector3& offset,
                                          bool horizontalCheckOnly) const {
    const sky::Transform& t = transform();
    const VehicleSpecific* model = VehicleSpecificModel();
    // Without model data the default MaxHeight stands in. The side rays start at half that height
    // above the body's origin.
    const float height = model ? model->MaxHeight : VehicleSpecific{}.MaxHeight;
    const sky::Vector3 a = t.position() + t.up() * (height * 0.5f);
    const bool leftBlocked = sky::Physics::Raycast(a, -t.right(), ExitLeftMinDistance, blockedLayerMask);
    bool bodyFree = true;
    if (!horizontalCheckOnly) {
        auto* interactions = PlayerInteractionsManager::Find();
        HitEntity* hero = interactions ? interactions->Player() : nullptr;
        auto* capsule = hero ? hero->GetComponent<sky::CapsuleCollider>() : nullptr;
        if (capsule) {
            const sky::Transform& ct = capsule->transform();
            const sky::Vector3 top = ct.position() + capsule->center() + ct.up() * (capsule->height() * 0.5f);
            // Looks down from the top of the hero's capsule over 0.8 of its height. For a 2 m
            // capsule that is 1.6 m, leaving the lowest 0.4 m untested so that the ground at his
            // feet does not count as an obstacle.
            bodyFree = !sky::Physics::Raycast(top, -ct.up(), 0.8f * capsule->height(), blockedLayerMask);
        }
    }
    if (bodyFree && !leftBlocked) {
        offset = -t.right() * ExitLeftMinDistance;
        return false;
    }
    // The left is ruled out, so the right is tried and then upward. True is returned even when the
    // right is free: it tells the caller to use the offset, not that there is no way out.
    if (sky::Physics::Raycast(a, t.right(), ExitRightMinDistance, blockedLayerMask))
        offset = sky::Vec3::up * ExitUpMinDistance;
    else
        offset = t.right() * ExitRightMinDistance;
    return true;
}
