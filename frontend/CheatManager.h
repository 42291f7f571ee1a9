#pragma once
// Development-build helpers: a panel of cheat buttons and a button (and key) that kills the hero.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

class HitEntity;
class MiniMap;

class CheatManager : public sky::Component {
public:
    sky::Ref<sky::SceneObject> cheatPanel;
    int expForAdd = 1000000;
    float healthForAdd = 1000000.0f;
    int moneyForAdd = 1000000;
    int GemsForAdd = 10000;

    void Awake() override;
    void Start() override;

    void AddExperience();
    void AddHealth();
    void ResetStamina();
    void AddMoney();
    void AddGems();
    void GetWeapon() { AddMoney(); }
    // The marked quest goes on to its current task's next task (past the last one it completes).
    void CompleteTask();
    // The hero lands on whatever lies under the player's way-point on the mini-map.
    void Teleport();

    // How far above the way-point the ray down starts.
    static constexpr float TeleportRayHeight = 1000.0f;

private:
    sky::Ref<HitEntity> hero;
    sky::Ref<MiniMap> miniMap;
};

class PlayerKiller : public sky::Component {
public:
    sky::Ref<sky::SceneObject> KillButton;
    sky::KeyCode KillKey = sky::KeyCode::KeypadMinus;

    void Awake() override;
    void Update() override;
    void KillPlayer();
};
