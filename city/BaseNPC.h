#pragma once
// The NPC shell: a pooled person of the city that owns the body (animator, rigid body, model, status, voice
// lines, water sensor), runs exactly one pooled behaviour controller at a time and gives itself back to the
// pool once it has left the active sectors or the hero rides the metro.

#include "city/BaseControllerNPC.h"
#include "city/TalkingObject.h"
#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class BaseStatusNPC;
class HitEntity;
class SpecificNPCLinks;
class WaterSensor;
namespace sky {
class Animator;
class RigidBody;
} // namespace sky

class BaseNPC : public sky::Component, public IInitable {
public:
    enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };
    struct NPCControllerLink {
        NPCControllerType ControllerType = NPCControllerType::None;
        std::string Controller; // template of the controller
    };

    // Seconds of grace after a take before the first despawn check.
    static constexpr int ToCheckSectorTime = 1;

    std::vector<NPCControllerLink> Controllers;
    NPCControllerType QuietControllerType = NPCControllerType::Simple;
    sky::Ref<sky::RigidBody> NPCRigidbody;
    sky::Ref<sky::Animator> NPCAnimator;
    sky::Ref<sky::SceneObject> RootModel;
    sky::Ref<::SpecificNPCLinks> SpecificNpcLinks;
    sky::Ref<BaseStatusNPC> StatusNpc;
    sky::Ref<TalkingObject> NPCPhrases;
    // Looked up among the children when not authored.
    sky::Ref<::WaterSensor> WaterSensor;

    BaseNPC();

    // Pool take: the quiet controller, and the despawn grace. Pool return: the controller goes back.
    void Init() override;
    void DeInit() override;
    // Every shell switches to its quiet controller and, when disturbed, to Smart: a template without both
    // is refused before any copy of it is made.
    void CheckPooledTemplate(const std::string& templateName) const override;
    // Throws "Controller type '<type>' for NPC '<name>' not assigned!" for the first of `types` that the
    // template named `templateName` has no working controller for.
    static void CheckControllers(const std::string& templateName,
                                 std::initializer_list<NPCControllerType> types);

    // Someone disturbed the NPC: anyone not Friendly to it becomes its personal target in combat.
    virtual void OnAlarm(HitEntity* disturber);
    // Switches to the pooled controller of that type when it differs from the running one; the second form
    // gives the controller running afterwards. Throws when the NPC has no controller of that type (the old
    // one is already gone then).
    virtual void ChangeController(NPCControllerType newControllerType);
    virtual void ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller);
    void TryTalk(TalkingObject::PhraseType type);

    BaseControllerNPC* CurrentController() const { return currentNpcController.Get(); }
    NPCControllerType CurrentControllerType() const { return currentControllerType; }

    void Awake() override;
    void FixedUpdate() override;

private:
    const NPCControllerLink* FindLink(NPCControllerType type) const;
    void StopController();
    void CheckSector();

    NPCControllerType currentControllerType = NPCControllerType::None;
    sky::Ref<BaseControllerNPC> currentNpcController;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    float toCheckSectorTimer = 0.0f;
};

template <> struct sky::EnumMembers<BaseNPC::NPCControllerType> {
    using T = BaseNPC::NPCControllerType;
    static constexpr std::pair<T, std::string_view> list[] = {
        {T::None, "None"}, {T::Simple, "Simple"}, {T::Smart, "Smart"}, {T::Pedestrian, "Pedestrian"}};
};
