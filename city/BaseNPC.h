#pragma once
// The NPC shell: a pooled person of the city that runs exactly one pooled behaviour controller at a time
// and gives itself back to the pool once it has left the active sectors.

#include "city/BaseControllerNPC.h"
#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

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

    BaseNPC();

    void Init() override;
    void DeInit() override;

    // Switches to the pooled controller of that type when it differs from the running one. Throws when the
    // NPC has no controller of that type (the old one is already gone then).
    virtual void ChangeController(NPCControllerType newControllerType);
    virtual void ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller);

    BaseControllerNPC* CurrentController() const { return currentNpcController.Get(); }
    NPCControllerType CurrentControllerType() const { return currentControllerType; }

    void FixedUpdate() override;

private:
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
