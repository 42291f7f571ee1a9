#pragma once
// The hero played as a person plays him: the "Game" scene reached through the start-up flow, then only
// fingers on the on-screen widgets. The abilities the shop's items switch on are switched on through
// those items; where a scenario starts away from the crossing, the hero is put there first.

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "content/items/ItemCatalogue.h"
#include "foundation/DontGoThroughThings.h"
#include "frontend/UIGame.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/RectTransform.h"

#include "game/GameSceneFixture.h"

#include <string>

class PlayTest : public GameSceneTest {
protected:
    static constexpr uint32_t kSeed = 20261227u;
    // Fingers: the left thumb on the move stick, the right one on the buttons.
    static constexpr int kStickFinger = 0;
    static constexpr int kButtonFinger = 1;

    void SetUp() override {
        sky::Random::InitState(kSeed);
        GameSceneTest::SetUp();
        if (HasFatalFailure()) return;
        hero = PlayerManager::Find()->Hero();
        ASSERT_NE(hero, nullptr);
        motor = hero->GetComponent<AnimationController>();
        body = hero->GetComponent<sky::RigidBody>();
        Seconds(1.0f);
    }
    void TearDown() override {
        ReleaseStick();
        GameSceneTest::TearDown();
    }

    // The abilities the shop's items give, switched on through the items.
    void EnableAbilities() {
        namespace Ids = content::ItemIds;
        for (int id : {Ids::Rope, Ids::SuperFly, Ids::WallClimb, Ids::SuperKick, Ids::HeroLanding}) {
            auto* item = dynamic_cast<GameItemAbility*>(ItemsManager::Instance()->GetItem(id));
            ASSERT_NE(item, nullptr) << id;
            item->Enable();
        }
        Seconds(0.5f);
    }

    // The shown widget of that name (a button or a stick's area), or null.
    static sky::SceneObject* Widget(const std::string& name) {
        auto* ui = sky::FindObjectOfType<Game::UI::UIGame>();
        return ui ? FindShown(ui->sceneObject()->root(), name) : nullptr;
    }
    static sky::Vector2 Centre(sky::SceneObject* widget) {
        return widget->GetComponent<sky::RectTransform>()->screenRect().center();
    }

    // A finger on the widget for that long, then lifted.
    void Hold(const std::string& name, float seconds) {
        Press(name);
        Seconds(seconds);
        Lift();
    }
    void Tap(const std::string& name) { Hold(name, 2 * kFrame); }
    void Press(const std::string& name) {
        sky::SceneObject* w = Widget(name);
        ASSERT_NE(w, nullptr) << "no widget " << name << " on the screen";
        sky::Input::InjectTouchDown(kButtonFinger, Centre(w));
        engine->Frame(kFrame);
        buttonDown = true;
    }
    void Lift() {
        if (!buttonDown) return;
        sky::Input::InjectTouchUp(kButtonFinger);
        engine->Frame(kFrame);
        buttonDown = false;
    }

    // The move stick pushed by (x, y) of its full range (screen up is forward).
    void Stick(float x, float y) {
        if (!stickDown) {
            sky::SceneObject* area = Widget("MoveJoystick");
            ASSERT_NE(area, nullptr);
            stickAt = Centre(area);
            sky::Input::InjectTouchDown(kStickFinger, stickAt);
            engine->Frame(kFrame);
            stickDown = true;
        }
        // Past the stick's range in screen pixels, whatever the canvas scale.
        sky::Input::InjectTouchMove(kStickFinger, stickAt + sky::Vector2(x, y) * kStickPixels);
        engine->Frame(kFrame);
    }
    void ReleaseStick() {
        if (!stickDown) return;
        sky::Input::InjectTouchUp(kStickFinger);
        engine->Frame(kFrame);
        stickDown = false;
    }

    // Puts the hero at a scenario's start, facing `yaw` degrees, and lets the camera settle behind him.
    void StartAt(const sky::Vector3& at, float yaw) {
        hero->transform().SetPosition(at);
        hero->transform().SetRotation(sky::Quat::Euler(0, yaw, 0));
        body->SetVelocity(sky::Vec3::zero);
        if (auto* guard = hero->GetComponent<DontGoThroughThings>()) guard->SetPrevPostion(at);
        Seconds(1.5f);
    }

    float Stamina() const { return Player::CurrentStamina()->Current; }
    sky::Vector3 At() const { return hero->transform().position(); }
    float FlatSpeed() const {
        const sky::Vector3 v = body->velocity();
        return sky::Vec3::Magnitude({v.x, 0, v.z});
    }

    Player* hero = nullptr;
    AnimationController* motor = nullptr;
    sky::RigidBody* body = nullptr;

private:
    static constexpr float kStickPixels = 400.0f;

    static sky::SceneObject* FindShown(sky::SceneObject* o, const std::string& name) {
        if (!o->activeInHierarchy()) return nullptr;
        if (o->name() == name && o->GetComponent<sky::RectTransform>()) return o;
        for (sky::SceneObject* child : o->children())
            if (sky::SceneObject* w = FindShown(child, name)) return w;
        return nullptr;
    }

    sky::Vector2 stickAt{0.0f};
    bool stickDown = false, buttonDown = false;
};
