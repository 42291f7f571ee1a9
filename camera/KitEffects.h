#pragma once
// The camera kit's further effects; no game code plays them, but camera event volumes may name any kind.

#include "camera/Effects.h"

// A spring bounce of the camera along world up.
class Stomp final : public CameraEffect, public CameraSpring {
public:
    Stomp() : CameraSpring(1.0f, 0.2f, 200.0f, 10.0f) {}

    void Init() override;
    void OnPlay() override { ResetSpring(); }
    void OnUpdate() override;
};

// A swing of `Angle` degrees back and forth on one axis.
class HeadSwing : public AngleEffect {
public:
    float Angle = 1.0f;
    float Speed = 10.0f;
    float size = 0.0f;

protected:
    // The swing of this frame, degrees.
    float Swing();
};

// Nodding: the swing on the pitch.
class Yes final : public HeadSwing {
public:
    void OnUpdate() override;
};

// Head shaking: the swing on the yaw.
class No final : public HeadSwing {
public:
    void OnUpdate() override;
};

// A rotation shake like the sprint shake.
class Earthquake final : public RotationShake {};

// A rotation shake plus a spring bounce of the camera's position.
class ExplosionCFX final : public RotationShake, public CameraSpring {
public:
    ExplosionCFX() : CameraSpring(1.0f, 0.3f, 200.0f, 10.0f) {}

    void Init() override;
    void OnPlay() override {
        RotationShake::OnPlay();
        ResetSpring();
    }
    void OnUpdate() override;
};
