/*
 * Runs the shell between pool take and pool return: Init starts the quiet controller, an alarm
 * switches to Smart, and DeInit gives the running controller back. Each switch goes through
 * ChangeController, which stops the old controller before it takes, parents and initialises the
 * new one. Separately, the physics step drives a slow update that, after a grace period, decides
 * whether the NPC still belongs in the world.
 */
#include "city/BaseNPC.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "character/WaterSensor.h"
#include "city/BaseStatusNPC.h"
#include "city/FactionsManager.h"
#include "city/SmartHumanoidController.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/SceneObject.h"

#include <stdexcept>

namespace {

std::runtime_error NotAssigned(BaseNPC::NPCControllerType type, const std::string& npcName) {
    return std::runtime_error(std::string("Controller type '") + sky::EnumName(type) + "' for NPC '" +
                              npcName + "' not assigned!");
}

} // namespace

BaseNPC::BaseNPC() : slowUpdateProc(std::make_unique<SlowUpdateProc>([this] { CheckSector(); }, 1.0f)) {}

void BaseNPC::Awake() {
    if (!WaterSensor) WaterSensor = GetComponentInChildren<::WaterSensor>(true);
}

void BaseNPC::Init() {
    ChangeController(QuietControllerType);
    toCheckSectorTimer = static_cast<float>(ToCheckSectorTime);
}

void BaseNPC::DeInit() {
    StopController();
}

const BaseNPC::NPCControllerLink* BaseNPC::FindLink(NPCControllerType type) const {
    for (const auto& l : Controllers)
        if (l.ControllerType == type) return &l;
    return nullptr;
}

void BaseNPC::CheckPooledTemplate(const std::string& templateName) const {
    CheckControllers(templateName, {QuietControllerType, NPCControllerType::Smart});
}

void BaseNPC::CheckControllers(const std::string& templateName,
                               std::initializer_list<NPCControllerType> types) {
    const BaseNPC* npc = TemplateComponent<BaseNPC>(templateName);
    if (!npc) return;
    // None needs no controller and is skipped. A link whose template carries no BaseControllerNPC
    // counts as missing, so it fails here and not at the first switch.
    for (NPCControllerType type : types) {
        if (type == NPCControllerType::None) continue;
        const NPCControllerLink* link = npc->FindLink(type);
        if (!link || !TemplateComponent<BaseControllerNPC>(link->Controller))
            throw NotAssigned(type, templateName);
    }
}

void BaseNPC::ChangeController(NPCControllerType newControllerType) {
    BaseControllerNPC* ignored = nullptr;
    ChangeController(newControllerType, ignored);
}

void BaseNPC::ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller) {
    // A controller already running is left untouched, so a second alarm doesn't restart Smart. A
    // quiet type of None on an idle shell ends here too, with a null controller.
    if (newControllerType == currentControllerType) {
        controller = currentNpcController.Get();
        return;
    }
    // Stopping first also sets the type to None, so if a throw below ends the switch, a later call
    // isn't mistaken for a repeat.
    StopController();
    const NPCControllerLink* link = FindLink(newControllerType);
    if (!link) throw NotAssigned(newControllerType, sceneObject()->name());
    auto* taken = PoolManager::Instance().GetFromPool<BaseControllerNPC>(
        link->Controller, transform().position(), transform().rotation());
    if (!taken)
        throw std::runtime_error("Controller template " + link->Controller + " has no NPC controller");
    taken->sceneObject()->SetParent(sceneObject());
    currentNpcController.Reset(taken);
    // While Init runs, CurrentController already gives the new controller but
    // CurrentControllerType still says None.
    taken->Init(this);
    currentControllerType = newControllerType;
    controller = taken;
}

void BaseNPC::StopController() {
    if (BaseControllerNPC* c = currentNpcController.Get()) {
        // The controller lets go of this NPC before the pool can hand it to another.
        c->DeInit();
        PoolManager::Instance().ReturnToPool(c->sceneObject());
    }
    currentNpcController.Reset();
    currentControllerType = NPCControllerType::None;
}

void BaseNPC::OnAlarm(HitEntity* disturber) {
    if (!disturber) return;
    const BaseStatusNPC* status = StatusNpc.Get();
    const Faction own = status ? status->Faction : Faction::NoneFaction;
    if (FactionsManager::RelationsOrNeutral(disturber->Faction, own) == Relations::Friendly) return;
    BaseControllerNPC* controller = nullptr;
    ChangeController(NPCControllerType::Smart, controller);
    // The link's template may carry another kind of controller under Smart; then the switch stands
    // but no target is set.
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
        smart->AddPersonalTarget(disturber);
        smart->InitBackToDummyLogic();
    }
}

void BaseNPC::TryTalk(TalkingObject::PhraseType type) {
    if (TalkingObject* phrases = NPCPhrases.Get()) phrases->TalkPhraseOfType(type);
}

void BaseNPC::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseNPC::CheckSector() {
    // With a grace of 1 second, the first tick only uses it up, so the second tick is the earliest
    // that can despawn the NPC.
    if (toCheckSectorTimer > 0.0f) {
        toCheckSectorTimer -= slowUpdateProc->DeltaTime();
        return;
    }
    const bool gone =
        PlayerInteractionsManager::IsPlayerInMetro() ||
        (SectorManager::HasInstance() && !SectorManager::Instance().IsInActiveSector(transform().position()));
    if (gone && PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}
