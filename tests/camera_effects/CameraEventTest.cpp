/*
 * Checks trigger volumes that change the camera while a marked body is inside them. The tests move
 * a kinematic body into or out of a box and run engine frames, so that physics reports the contact
 * to the volume. The volume remembers the collider that entered, applies its action, and undoes it
 * on exit, after a timeout, or when the body is destroyed. Results are read from the rig's
 * configuration, mode and effects, or from messages collected by the fixture.
 */
#include "RigFixture.h"

#include "camera/CameraEvent.h"
#include "camera/CameraTrigger.h"
#include "camera/Effects.h"
#include "camera/KitEffects.h"
#include "platform/physics/RigidBody.h"

#include <functional>

using namespace sky;
using EventType = CameraEvent::EventType;

// Adds to the rig one volume, one marked body and a receiver that records the messages sent to it.
class CameraEventTest : public RigTest {
protected:
    void SetUp() override {
        // Runs first so that the base fixture's rig is ready before the volume is added.
        RigTest::SetUp();
        auto* volumeObject = SceneObject::Create("Volume");
        auto* box = volumeObject->AddComponent<BoxCollider>();
        // A box of side 4 reaches 2 from its centre, so a body at its centre is well inside.
        box->SetSize({4, 4, 4});
        box->SetTrigger(true);
        volume = volumeObject->AddComponent<CameraEvent>();
        hero = Body("hero", true);
        receiver = SceneObject::Create("Receiver");
        auto* handlers = receiver->AddComponent<Component>();
        // The handlers capture this and append to messages, so a test can check which messages
        // arrived and in what order.
        handlers->SetHandler("OnEnter", std::function<void()>([this] { messages.push_back("OnEnter"); }));
        handlers->SetHandler("OnLeave", std::function<void()>([this] { messages.push_back("OnLeave"); }));
    }

    // Creates a body that starts outside the volume. Without the CameraTrigger component it has
    // the same collider and motion but must be ignored by the volume.
    SceneObject* Body(const std::string& name, bool marked) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(kOutside);
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        // Kinematic, so gravity and collisions leave it where the tests put it.
        o->AddComponent<RigidBody>()->SetKinematic(true);
        if (marked) o->AddComponent<CameraTrigger>();
        return o;
    }
    // Setting the position alone reports nothing; the frames that follow let physics find the
    // contact and the volume react. Three frames are 0.06 s, which matters to the tests that count
    // time.
    void MoveTo(SceneObject* body, const Vector3& where, int frames = 3) {
        body->transform().SetPosition(where);
        for (int i = 0; i < frames; ++i)
            engine.Frame(0.02f);
    }
    // Without an argument the hero moves.
    void Enter(SceneObject* body = nullptr) { MoveTo(body ? body : hero, Vec3::zero); }
    void Leave(SceneObject* body = nullptr) { MoveTo(body ? body : hero, kOutside); }

    // Far beyond the box's reach of 2 plus the body's radius of 0.5.
    static constexpr Vector3 kOutside{30, 0, 0};
    CameraEvent* volume = nullptr;
    SceneObject* hero = nullptr;
    SceneObject* receiver = nullptr;
    std::vector<std::string> messages;
};

TEST_F(CameraEventTest, EachKindActsOnEnterAndRestoresOnExit) {
    // One kind of action: author sets up the volume, entered checks the state while the body is
    // inside, and restored checks it after the body has left.
    struct Case {
        const char* name;
        std::function<void(CameraEvent&)> author;
        std::function<void()> entered, restored;
    };
    // The lambdas that use volume reach it through this, so they see the component newly made for
    // their case, not the one present when the list was built.
    const std::vector<Case> cases = {
        {"effect",
         [](CameraEvent& e) {
             e.Type = EventType::Effect;
             e.CameraEffect = CameraEffects::Type::Yes;
         },
         [&] { EXPECT_TRUE(effects->Create<Yes>()->Playing()); }, [] {}},
        {"range",
         [](CameraEvent& e) {
             e.Type = EventType::ConfigParam;
             e.StringParam0 = "FOV";
             e.ConfigParamValueType = ConfigValue::Range;
             e.ConfigParamFloat = 75.0f;
         },
         [&] { EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 75.0f); },
         [&] { EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 60.0f); }},
        {"vector3",
         [](CameraEvent& e) {
             e.Type = EventType::ConfigParam;
             e.StringParam0 = "Offset";
             e.ConfigParamValueType = ConfigValue::Vector3;
             e.ConfigParamVector3 = {1, 2, 3};
         },
         [&] { EXPECT_EQ(config->GetVector3("Default", "Offset"), Vector3(1, 2, 3)); },
         [&] { EXPECT_EQ(config->GetVector3("Default", "Offset"), Vector3(0, 1, 0)); }},
        {"vector2",
         [](CameraEvent& e) {
             e.Type = EventType::ConfigParam;
             e.StringParam0 = "DeadZone";
             e.ConfigParamValueType = ConfigValue::Vector2;
             e.ConfigParamVector2 = {0.5f, 0.25f};
         },
         [&] { EXPECT_EQ(config->GetVector2("Default", "DeadZone"), Vector2(0.5f, 0.25f)); },
         [&] { EXPECT_EQ(config->GetVector2("Default", "DeadZone"), Vector2(0, 0)); }},
        {"bool",
         [](CameraEvent& e) {
             e.Type = EventType::ConfigParam;
             e.StringParam0 = "Orthographic";
             e.ConfigParamValueType = ConfigValue::Bool;
             e.ConfigParamBool = true;
             e.SmoothFloatParams = true; // booleans are written at once all the same
         },
         [&] { EXPECT_TRUE(config->GetBool("Default", "Orthographic")); },
         [&] { EXPECT_FALSE(config->GetBool("Default", "Orthographic")); }},
        {"string",
         [](CameraEvent& e) {
             e.Type = EventType::ConfigParam;
             e.StringParam0 = "Label";
             e.ConfigParamValueType = ConfigValue::String;
             e.ConfigParamString = "wet";
         },
         [&] { EXPECT_EQ(config->GetString("Default", "Label"), "wet"); },
         [&] { EXPECT_EQ(config->GetString("Default", "Label"), "plain"); }},
        {"selection",
         [](CameraEvent& e) {
             e.Type = EventType::ConfigParam;
             e.StringParam0 = "Look";
             e.ConfigParamValueType = ConfigValue::Selection;
             e.ConfigParamString = "Far";
         },
         [&] { EXPECT_EQ(config->GetSelection("Default", "Look"), "Far"); },
         [&] { EXPECT_EQ(config->GetSelection("Default", "Look"), "Near"); }},
        {"config mode",
         [](CameraEvent& e) {
             e.Type = EventType::ConfigMode;
             e.StringParam0 = "Water";
         },
         [&] {
             EXPECT_EQ(config->GetCurrentMode(), "Water");
             // The volume notes that it changed something, besides the mode having switched.
             EXPECT_TRUE(volume->paramChanged);
         },
         [&] { EXPECT_EQ(config->GetCurrentMode(), "Default"); }},
        {"look at",
         [&](CameraEvent& e) {
             e.Type = EventType::LookAt;
             e.LookAtFrom = true;
             e.LookAtFromObject = receiver;
             e.RestoreConfiguration = true;
             // The name is used on leaving only: DefaultConfiguration still reads "Default" while
             // the body is inside and becomes "Water" afterwards.
             e.RestoreConfigurationName = "Water";
         },
         [&] { EXPECT_EQ(mode->DefaultConfiguration, "Default"); },
         [&] { EXPECT_EQ(mode->DefaultConfiguration, "Water"); }},
        {"message",
         [&](CameraEvent& e) {
             e.Type = EventType::CustomMessage;
             e.CustomObject = receiver;
             // The first string names the message for entering, the second the one for leaving.
             e.StringParam0 = "OnEnter";
             e.StringParam1 = "OnLeave";
         },
         [&] { EXPECT_EQ(messages, std::vector<std::string>{"OnEnter"}); },
         [&] {
             EXPECT_EQ(messages, (std::vector<std::string>{"OnEnter", "OnLeave"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched before the component is destroyed, since its replacement goes onto the same
        // object.
        SceneObject* volumeObject = volume->sceneObject();
        Destroy(volume);
        // A new component starts from its default fields, so settings of one case cannot leak into
        // the next.
        volume = volumeObject->AddComponent<CameraEvent>();
        volume->RestoreOnExit = true;
        c.author(*volume);
        messages.clear();

        Enter();
        // An ASSERT, because the checks that follow mean nothing if the volume never noticed the
        // hero.
        ASSERT_EQ(volume->cameraTrigger.Get(), hero->GetComponent<Collider>());
        c.entered();
        Leave();
        EXPECT_EQ(volume->cameraTrigger.Get(), nullptr);
        c.restored();
        // The "look at" case leaves "Water" here, which would reach the cases after it.
        mode->DefaultConfiguration = "Default";
    }
}

TEST_F(CameraEventTest, CollidersWithoutTheMarkerTriggerNothing) {
    volume->Type = EventType::CustomMessage;
    volume->CustomObject = receiver;
    volume->StringParam0 = "OnEnter";
    volume->StringParam1 = "OnLeave";
    // With restoring on, a wrongly accepted body would also show up as "OnLeave".
    volume->RestoreOnExit = true;
    SceneObject* stranger = Body("pedestrian", false);
    Enter(stranger);
    EXPECT_EQ(volume->cameraTrigger.Get(), nullptr);
    Leave(stranger);
    EXPECT_TRUE(messages.empty());

    // A second marked body while one is inside changes nothing either.
    SceneObject* other = Body("sidekick", true);
    Enter();
    Enter(other);
    // Only the body that entered first counts, so the sidekick's exit must not send "OnLeave"
    // while the hero is still inside.
    Leave(other);
    EXPECT_EQ(messages, std::vector<std::string>{"OnEnter"});
    EXPECT_EQ(volume->cameraTrigger.Get(), hero->GetComponent<Collider>());
}

TEST_F(CameraEventTest, SmoothedParametersEaseThereAndBack) {
    volume->Type = EventType::ConfigParam;
    volume->StringParam0 = "FOV";
    volume->ConfigParamFloat = 80.0f;
    volume->SmoothFloatParams = true;
    volume->SmoothTimeout = 0.5f;
    volume->RestoreOnExit = true;
    // Expected FOV for a countdown from 0.5 to 0: t is the part already passed, eased by 3t² −
    // 2t³. At 0.48, t = 0.04 gives 0.004672, so FOV is about 60.093.
    auto eased = [](float countdown) {
        float t = 1.0f - countdown / 0.5f;
        return 60.0f + 20.0f * (3 * t * t - 2 * t * t * t);
    };
    // Moved by hand because Enter runs three frames, and the value after the very first one is
    // needed.
    hero->transform().SetPosition(Vec3::zero);
    engine.Frame(0.02f); // enters in this frame's physics step; the tween's first step follows
    ASSERT_TRUE(volume->cameraTrigger);
    EXPECT_NEAR(config->GetFloat("Default", "FOV"), eased(0.48f), 1e-3f);
    // Twelve frames in total are 0.24 s, leaving 0.26 of the countdown.
    for (int i = 0; i < 11; ++i)
        engine.Frame(0.02f);
    EXPECT_NEAR(config->GetFloat("Default", "FOV"), eased(0.26f), 1e-3f);
    // Brings the total to 0.64 s, past the 0.5 s of the tween.
    for (int i = 0; i < 20; ++i)
        engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 80.0f); // lands exactly
    // Finished tweens are removed, not kept at their end value.
    EXPECT_TRUE(volume->tweens.empty());

    Leave();
    // Leave takes only three frames, too few for a way back of 0.5 s, so FOV must still be above
    // 60.
    EXPECT_GT(config->GetFloat("Default", "FOV"), 60.0f); // on the way back
    for (int i = 0; i < 30; ++i)
        engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 60.0f);
}

TEST_F(CameraEventTest, RestoreOnTimeoutRestoresWhileStillInside) {
    volume->Type = EventType::ConfigMode;
    volume->StringParam0 = "Water";
    volume->RestoreOnTimeout = true;
    volume->RestoreTimeout = 0.5f;
    Enter();
    EXPECT_EQ(config->GetCurrentMode(), "Water");
    MoveTo(hero, Vec3::zero, 20); // 0.46 s inside all told
    EXPECT_EQ(config->GetCurrentMode(), "Water");
    // Makes 26 frames or 0.52 s, just past the timeout of 0.5.
    MoveTo(hero, Vec3::zero, 3);
    EXPECT_EQ(config->GetCurrentMode(), "Default");
    // The timeout also forgets the body, although it has not moved, so the later exit finds
    // nothing to restore.
    EXPECT_EQ(volume->cameraTrigger.Get(), nullptr);
    Leave(); // leaving does nothing more
    EXPECT_EQ(config->GetCurrentMode(), "Default");
}

// Covers an end of contact that physics does not report: the volume has to notice by itself that
// its body is gone.
TEST_F(CameraEventTest, ABodyDestroyedInsideStillRestores) {
    volume->Type = EventType::ConfigParam;
    volume->StringParam0 = "FOV";
    volume->ConfigParamFloat = 90.0f;
    volume->RestoreOnExit = true;
    Enter();
    ASSERT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 90.0f);
    Destroy(hero); // no exit report comes for it
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 60.0f);
    // The reference must have been cleared, not left pointing at the destroyed collider.
    EXPECT_FALSE(volume->cameraTrigger.IsDestroyedTarget());
}
