#pragma once
// The hero played as a person plays him: the "Game" scene reached through the start-up flow, then only
// fingers on the on-screen widgets. The abilities the shop's items switch on are switched on through
// those items; where a scenario starts away from the crossing, the hero is put there first.

#include "camera/CameraManager.h"
#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "character/TargetManager.h"
#include "city/BaseStatusNPC.h"
#include "content/items/ItemCatalogue.h"
#include "controls/Joystick.h"
#include "foundation/DontGoThroughThings.h"
#include "frontend/UIGame.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include "game/GameSceneFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

class PlayTest : public GameSceneTest {
protected:
    static constexpr uint32_t kSeed = 20261227u;
    // Fingers: the left thumb on the move stick, the right one on the buttons.
    static constexpr int kStickFinger = 0;
    static constexpr int kButtonFinger = 1;
    static constexpr int kLookFinger = 2;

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
    // A finger on the widget's centre lands on it: it takes touches and nothing lies on top of it there.
    static ::testing::AssertionResult Touchable(sky::SceneObject* widget) {
        const auto hits = sky::EventSystem::current().RaycastAll(Centre(widget));
        if (hits.empty()) return ::testing::AssertionFailure() << widget->name() << " takes no touches";
        if (hits.front().sceneObject != widget)
            return ::testing::AssertionFailure()
                   << widget->name() << " lies under " << hits.front().sceneObject->name();
        return ::testing::AssertionSuccess();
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
    void Tap(sky::SceneObject* widget) {
        Press(widget);
        Seconds(2 * kFrame);
        Lift();
    }
    void Press(const std::string& name) {
        sky::SceneObject* w = Widget(name);
        ASSERT_NE(w, nullptr) << "no widget " << name << " on the screen";
        Press(w);
    }
    void Press(sky::SceneObject* w) {
        ASSERT_TRUE(Touchable(w));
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

    // The move stick pushed by (x, y) of its range (screen up is forward); the thumb's offset is clamped
    // per axis to the range.
    void Stick(float x, float y) {
        if (!stickDown) {
            sky::SceneObject* area = Widget("MoveJoystick");
            ASSERT_NE(area, nullptr);
            stickAt = Centre(area);
            // The stick's range in screen pixels at the canvas's scale.
            auto* rt = area->GetComponent<sky::RectTransform>();
            stickRange = static_cast<float>(area->GetComponent<Joystick>()->MovementRange) *
                         rt->screenRect().width / rt->sizeDelta().x;
            sky::Input::InjectTouchDown(kStickFinger, stickAt);
            engine->Frame(kFrame);
            stickDown = true;
        }
        sky::Input::InjectTouchMove(kStickFinger, stickAt + sky::Vector2(x, y) * stickRange);
        engine->Frame(kFrame);
    }
    // A finger dragged across the look pad by that many screen pixels over `frames` frames, then lifted.
    void Look(const sky::Vector2& pixels, int frames = 10) {
        sky::SceneObject* pad = Widget("RotatePad");
        ASSERT_NE(pad, nullptr);
        const sky::Vector2 from = Centre(pad);
        sky::Input::InjectTouchDown(kLookFinger, from);
        engine->Frame(kFrame);
        for (int i = 1; i <= frames; ++i) {
            sky::Input::InjectTouchMove(kLookFinger, from + pixels * (static_cast<float>(i) / frames));
            engine->Frame(kFrame);
        }
        sky::Input::InjectTouchUp(kLookFinger);
        engine->Frame(kFrame);
    }
    // Drags on the look pad until the ray through the crosshair's aim point heads for `point` (within a
    // degree), as a player lines the crosshair up.
    bool AimAt(const sky::Vector3& point) {
        float pixelsPerDegree = 4.0f;
        for (int attempt = 0; attempt < 25; ++attempt) {
            const sky::Vector2 error = AimError(point);
            if (std::fabs(error.x) < 1.0f && std::fabs(error.y) < 1.0f) return true;
            Look(error * pixelsPerDegree, 4);
            Seconds(0.3f);
            const sky::Vector2 after = AimError(point);
            // Learn the pad's response from the larger of the two turns.
            const bool yaw = std::fabs(error.x) >= std::fabs(error.y);
            const float turned = yaw ? error.x - after.x : error.y - after.y;
            const float asked = yaw ? error.x : error.y;
            if (std::fabs(turned) > 0.5f && turned * asked > 0.0f)
                pixelsPerDegree = std::clamp(pixelsPerDegree * asked / turned, 0.5f, 40.0f);
        }
        return false;
    }
    // Degrees the aim ray must turn right (x) and up (y) to head for `point`.
    static sky::Vector2 AimError(const sky::Vector3& point) {
        const sky::Ray ray = AimRay();
        const sky::Vector3 want = sky::Vec3::Normalized(point - ray.origin);
        auto yaw = [](const sky::Vector3& d) { return std::atan2(d.x, d.z) * sky::Mathf::Rad2Deg; };
        auto pitch = [](const sky::Vector3& d) {
            return std::asin(std::clamp(d.y, -1.0f, 1.0f)) * sky::Mathf::Rad2Deg;
        };
        float dx = yaw(want) - yaw(ray.direction);
        if (dx > 180.0f) dx -= 360.0f;
        if (dx < -180.0f) dx += 360.0f;
        return {dx, pitch(want) - pitch(ray.direction)};
    }
    static sky::Ray AimRay() {
        const sky::Camera* camera = CameraManager::Instance()->ViewCamera.Get();
        return camera->ScreenPointToRay(TargetManager::Instance()->RopeAimPosition());
    }
    void ReleaseStick() {
        if (!stickDown) return;
        sky::Input::InjectTouchUp(kStickFinger);
        engine->Frame(kFrame);
        stickDown = false;
    }

    // Takes off with the Fly button and climbs in a flying sprint, the thumb pushing the view up, until
    // above `height`; returns the body's speed at the top, still flying.
    float FlyUpTo(float height) {
        Tap("Fly");
        Seconds(0.2f);
        EXPECT_TRUE(motor->IsSuperFlyingNow());
        Stick(0, 1);
        Press("Sprint");
        for (int i = 0; i < 20 && At().y < height; ++i)
            Look({0, 100}, 15);
        const float speed = sky::Vec3::Magnitude(body->velocity());
        Lift();
        ReleaseStick();
        return speed;
    }

    // Puts the hero at a scenario's start, facing `yaw` degrees, and lets the camera settle behind him.
    void StartAt(const sky::Vector3& at, float yaw) {
        hero->transform().SetPosition(at);
        hero->transform().SetRotation(sky::Quat::Euler(0, yaw, 0));
        body->SetVelocity(sky::Vec3::zero);
        if (auto* guard = hero->GetComponent<DontGoThroughThings>()) guard->SetPrevPostion(at);
        Seconds(1.5f);
    }

    // The city object of that name that carries a T (a prop, a person), or null.
    template <class T> static T* Named(const std::string& name) {
        for (T* c : sky::FindObjectsOfType<T>())
            if (c->sceneObject()->name() == name) return c;
        return nullptr;
    }

    // The live street guard nearest his corner, 87 m east and 13 m south of the crossing (the city may
    // hand his part to another copy as he turns to fight).
    static BaseStatusNPC* Guard() {
        const sky::Vector3 corner(87.0f, 0.0f, -13.0f);
        BaseStatusNPC* best = nullptr;
        for (BaseStatusNPC* npc : sky::FindObjectsOfType<BaseStatusNPC>()) {
            const float d = sky::Vec3::Distance(npc->transform().position(), corner);
            if (npc->IsDead() || npc->Faction != Faction::Gang || d > 15.0f) continue;
            if (!best || d < sky::Vec3::Distance(best->transform().position(), corner)) best = npc;
        }
        return best;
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
    static sky::SceneObject* FindShown(sky::SceneObject* o, const std::string& name) {
        if (!o->activeInHierarchy()) return nullptr;
        if (o->name() == name && o->GetComponent<sky::RectTransform>()) return o;
        for (sky::SceneObject* child : o->children())
            if (sky::SceneObject* w = FindShown(child, name)) return w;
        return nullptr;
    }

    sky::Vector2 stickAt{0.0f};
    float stickRange = 0.0f;
    bool stickDown = false, buttonDown = false;
};
