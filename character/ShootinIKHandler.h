#pragma once
// Keeps the hero's free hand on a two-handed gun: the gun's grip point moves the hero's left-hand target
// (and elbow hint), and the hero's inverse-kinematics pass pulls the hand there while he aims.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AnimationController;

// A body's left hand held on a gun's grip: the hand's target and the elbow's hint the grip moves, and how
// strongly the inverse-kinematics pass pulls toward them.
struct LeftHandGrip {
    sky::Ref<sky::Animator> anim;
    float ikWeightHand = 1.0f;
    float ikWeightElbow = 1.0f;
    bool DoIKAnimation = false;
    sky::Ref<sky::SceneObject> leftIKHandTarget;
    sky::Ref<sky::SceneObject> leftIKHandHint;

    // The hand to the target (position and rotation goals, position weight only) and the elbow toward the
    // hint; a missing target or hint is left alone.
    void PullLeftHand(sky::Animator& animator) const;
};

class ShootinIKHandler : public sky::Component, public sky::IKReceiver, public LeftHandGrip {
public:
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
