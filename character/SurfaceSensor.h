#pragma once
// A water sensor that also looks a short way straight down for ground and water below it. The humanoid
// motor reads its ground flag and heights; PlayerSurfaceSensor is the hero's, which also feeds the
// underwater view and drowns the hero while he sits in a vehicle.

#include "character/WaterSensor.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

#include <array>
#include <vector>

class Player;
class UnderwaterEffect;

class SurfaceSensor : public WaterSensor {
public:
    static constexpr int MaxHits = 10;

    bool PSS_DebugLog = false;
    int SurfaceLayerMask = 0;
    sky::Vector3 TransformPositionOffset{0.0f};
    float CheckingRayLenght = 3.0f;

    bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
    void SetAboveGround(bool value) { currSurfaceStatePack.AboveGround = value; }
    float CurrGroundSurfaceHeight() const { return groundHeight; }
    // Hits of the last check, nearest first.
    const std::vector<sky::RaycastHit>& SurfaceRaycastHits() const { return surfaceRaycastHits; }

    void Awake() override;
    void FixedUpdate() override;
    void CheckSurface() override;

protected:
    std::vector<sky::RaycastHit> surfaceRaycastHits;
    std::array<sky::RaycastHit, MaxHits> currentHits{};
    float groundHeight = defaultSurfaceHeight;
};

class PlayerSurfaceSensor : public SurfaceSensor {
public:
    sky::Ref<Player> player;
    sky::Ref<UnderwaterEffect> underwaterEffect;

    void Awake() override;
    void Start() override;
    void Init() override;
    void FixedUpdate() override;
};
