#pragma once
// Super-power items: each grants the hero exactly one capability while it sits in a super-power slot,
// switching the flag on the hero's motor (or the hero) and showing or hiding its on-screen button.

#include "items/GameItem.h"

class GameItemAbility : public GameItem {
public:
    std::vector<sky::Ref<GameItemSkin>> RelatedSkins; // worn with the ability
    bool IsActive = false;                            // an active slot (3) rather than a passive one (5)

    bool SameParametrWithOther(const ItemParametrs&) const override { return true; }
    virtual void Enable() {}
    virtual void Disable() {}
};

class GameItemFly : public GameItemAbility {
public:
    sky::Ref<sky::SceneObject> FlyButton;
    bool ExplosionInvulnerInFly = false;
    bool CollisionInvulnerInFly = false;

    void Enable() override;
    void Disable() override;

private:
    void Switch(bool on);
};

class GameItemRope : public GameItemAbility {
public:
    sky::Ref<sky::SceneObject> ShotRopeButton;
    bool UseInFly = false;

    void Enable() override { Switch(true); }
    void Disable() override { Switch(false); }

private:
    void Switch(bool on);
};

class GameItemSuperKick : public GameItemAbility {
public:
    sky::Ref<sky::SceneObject> KickButton;

    void Enable() override { Switch(true); }
    void Disable() override { Switch(false); }

private:
    void Switch(bool on);
};

class GameItemSuperLanding : public GameItemAbility {
public:
    bool SuperLandingExplosion = false;

    void Enable() override { Switch(true); }
    void Disable() override { Switch(false); }

private:
    void Switch(bool on);
};

class GameItemWallClimb : public GameItemAbility {
public:
    void Enable() override;
    void Disable() override;
};
