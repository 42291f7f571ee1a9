/*
 * Finds what lies under a character by casting a ray down and sorting the hits into water and
 * ground. The highest hit of each kind gives its height, and the flags go into one state pack that
 * is rebuilt on each check. The player's version also checks drowning in a vehicle and passes the
 * water height to the underwater effect.
 */
#include "character/SurfaceSensor.h"

#include "camera/UnderwaterEffect.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <span>

void SurfaceSensor::Awake() {
    WaterSensor::Awake();
    groundHeight = defaultSurfaceHeight;
    // Room for the hits is set aside once, so refilling the list in each physics step need not
    // allocate.
    surfaceRaycastHits.reserve(MaxHits);
}

void SurfaceSensor::FixedUpdate() {
    CheckSurface();
}

void SurfaceSensor::CheckSurface() {
    SurfaceStatePack& pack = currSurfaceStatePack;
    pack.InWater = waterTriggersCount > 0;

    const sky::Vector3 origin = transform().position() + TransformPositionOffset;
    const int count = sky::Physics::RaycastNonAlloc(origin, sky::Vec3::down, std::span(currentHits),
                                                    CheckingRayLenght, SurfaceLayerMask);
    // Only the first count entries belong to this cast; those behind them are left over from
    // earlier ones.
    surfaceRaycastHits.assign(currentHits.begin(), currentHits.begin() + count);

    pack.AboveGround = false;
    pack.AboveWater = false;
    // The first hit of a kind replaces the height of the last step, and later ones can only raise
    // it: after an old ground of 10, hits at 2 and 5 give 5. With no hit the old height stays.
    bool firstWater = true, firstGround = true;
    for (const sky::RaycastHit& hit : surfaceRaycastHits) {
        const float height = hit.point.y;
        if (IsWater(hit.collider)) {
            // Inside a volume the surface is the volume's own; the water seen below is not the surface.
            if (!pack.InWater) waterHeight = firstWater ? height : std::max(waterHeight, height);
            firstWater = false;
            pack.AboveWater = true;
        } else {
            groundHeight = firstGround ? height : std::max(groundHeight, height);
            firstGround = false;
            pack.AboveGround = true;
        }
    }
    // Being in water overrides being above it, so the two flags are never both set after a check.
    if (pack.InWater) pack.AboveWater = false;
}

void PlayerSurfaceSensor::Awake() {
    SurfaceSensor::Awake();
    underwaterEffect = UnderwaterEffect::Instance();
}

void PlayerSurfaceSensor::Start() {
    SurfaceSensor::Start();
    // The camera rig may be built after the hero.
    if (!underwaterEffect) underwaterEffect = UnderwaterEffect::Instance();
}

void PlayerSurfaceSensor::Init() {
    // Gives a valid surface state right away, without waiting for the next physics step.
    CheckSurface();
}

void PlayerSurfaceSensor::FixedUpdate() {
    CheckSurface();
    if (Player* hero = player.Get()) {
        PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
        if (interactions && interactions->inVehicle) hero->CheckDrowning();
    }
    // Away from water the effect keeps the last depth it was given.
    if (UnderwaterEffect* effect = underwaterEffect.Get(); effect && (AboveWater() || InWater()))
        effect->depth = waterHeight;
}
