#pragma once
// The hero as the game scene has him: the hero's body found and set up by the player manager, the camera
// rig with its input slots and effects, and the pool, on flat ground. Input comes through the virtual
// buttons and axes the on-screen controls write.

#include "HeroFixture.h"

#include "camera/CameraManager.h"
#include "camera/EffectManager.h"
#include "camera/Effects.h"
#include "character/EntityManager.h"
#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "combat/WeaponController.h"
#include "content/camera/CameraRig.h"
#include "content/combat/Weapons.h"
#include "content/items/ItemCatalogue.h"
#include "content/scenes/SceneKit.h"
#include "foundation/PoolManager.h"
#include "frontend/HelpfullAdsManager.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/Prefs.h"
#include "quests/GameEventManager.h"

#include <memory>
#include <string>

namespace herotest {

class PlayerTest : public SteppedTest {
protected:
    void SetUp() override {
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        EntityManager::Instance().Clear();
        managers = SceneObject::Create("Managers");
        managers->AddComponent<PoolManager>();
        managers->AddComponent<GameEventManager>();
        managers->AddComponent<HelpfullAdsManager>();
        managers->AddComponent<PlayerInfoManager>();
        levels = managers->AddComponent<LevelManager>();
        StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
        hero = Instantiate(HeroTemplate(), {0, 0, 0});
        content::BuildCameraRig(hero);
        // The weapons' side: items, ammunition, the shop and the read-outs the hero's guns report to.
        SceneObject* ui = content::InactiveRoot("UI");
        SceneObject* canvas = content::Canvas(ui);
        content::AddCombat(canvas);
        content::BuildShop(canvas);
        ui->SetActive(true);
        content::BindWeaponReadOuts(*hero->GetComponent<WeaponController>(), canvas);
        players = SceneObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        player = players->Hero();
        motor = hero->GetComponent<AnimationController>();
        body = hero->GetComponent<RigidBody>();
        Seconds(0.5f); // settled, and past the jump delay of the start
    }
    virtual std::string HeroTemplate() const { return content::HeroTemplates::Hero; }

    // A button held for `seconds`, then let go.
    void Tap(const std::string& button, float seconds = 2 * kStep) {
        VirtualInput::SetButtonDown(button);
        Seconds(seconds);
        VirtualInput::SetButtonUp(button);
    }
    std::string CameraConfiguration() const {
        CameraMode* mode = CameraManager::Instance()->GetCurrentCameraMode();
        return mode && mode->Configuration() ? mode->Configuration()->GetCurrentMode() : "";
    }
    template <class T> T* Effect() const { return EffectManager::Instance()->Create<T>(); }

    SceneObject* managers = nullptr;
    LevelManager* levels = nullptr;
    SceneObject* hero = nullptr;
    PlayerManager* players = nullptr;
    Player* player = nullptr;
    AnimationController* motor = nullptr;
    RigidBody* body = nullptr;
};

} // namespace herotest
