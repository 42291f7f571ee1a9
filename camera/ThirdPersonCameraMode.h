#pragma once
// The camera of the hero on foot: an orbit camera behind and above a smoothed follow point, turned by the
// rotate input, drawn behind the hero when he runs sideways, levelled and swung back behind him on its
// own, pulled in by the camera collision, and nudged towards the auto-aim target while aim is held.
// The BIG twin differs only in its type and configuration class.

#include "camera/ChaseCameraMode.h"

class ThirdPersonCameraMode : public ChaseCameraMode {
public:
    float AutoResetTimeout = 1.0f; // seconds without rotate input before the swing back
    float AutoResetSpeed = 1.0f;
    bool AutoReset = true;
    bool hasRotated = false;     // the player turned the camera since the last swing back
    float targetVelocity = 0.0f; // horizontal speed of the follow point
    float AutoAimSensitivity = 1.0f;
    float AutoAimDuration = 0.2f; // seconds of pull per press of aim
    float currentAutoAimDuration = 0.0f;
    bool currentAutoAimPerformed = false;

    Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
    void Init() override;
    void OnActivate() override;
    void Reset() override;
    void GameUpdate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    void RotateCamera(const sky::Vector2& mousePosition);
    void UpdateFollow();
    void UpdateDistance();
    void UpdateDir();
    void UpdateAutoReset(sky::Vector3& dir);
    void UpdateYRotation();
    void UpdateAutoAim();
    void UpdateCollision();

protected:
    virtual Config* FindConfig() const;
};

class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }

protected:
    Config* FindConfig() const override;
};
