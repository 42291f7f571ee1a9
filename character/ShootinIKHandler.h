#pragma once
// Keeps the hero's free hand on a two-handed gun: the gun's grip point moves the hero's left-hand target
// (and elbow hint), and the hero's inverse-kinematics pass pulls the hand there while he aims.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AnimationController;

// The left hand pulled to `target` (position and rotation goals, position weight only) and the left elbow
// toward `hint`, for an inverse-kinematics pass; a missing target or hint is left alone.
void PullLeftHand(sky::Animator& animator, const sky::SceneObject* target, const sky::SceneObject* hint,
                  float handWeight, float elbowWeight);

class ShootinIKHandler : public sky::Component, public sky::IKReceiver {
public:
    sky::Ref<sky::Animator> anim;
    float ikWeightHand = 1.0f;
    float ikWeightElbow = 1.0f;
    bool DoIKAnimation = false;
    sky::Ref<sky::SceneObject> leftIKHandTarget;
    sky::Ref<sky::SceneObject> leftIKHandHint;
    sky::Ref<AnimationController> animationController;

    void Start() override;
    void OnIKPass(sky::Animator& animator, int layer) override;
};

// On a gun's grip point: while the gun is out, the hero's left hand follows the grip.
class IKPointOnGun : public sky::Component {
public:
    sky::Ref<ShootinIKHandler> IKHandler;
    sky::Ref<sky::SceneObject> LeftHandTargetOnPlayer;
    sky::Ref<sky::SceneObject> LeftHandHintOnWeapon;
    sky::Ref<sky::SceneObject> LeftHandHintOnPlayer;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
