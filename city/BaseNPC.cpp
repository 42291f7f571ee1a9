#include "city/BaseNPC.h"

#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"

#include <stdexcept>

BaseNPC::BaseNPC() : slowUpdateProc(std::make_unique<SlowUpdateProc>([this] { CheckSector(); }, 1.0f)) {}

void BaseNPC::Init() {
    ChangeController(QuietControllerType);
    toCheckSectorTimer = static_cast<float>(ToCheckSectorTime);
}

void BaseNPC::DeInit() {
    StopController();
}

void BaseNPC::ChangeController(NPCControllerType newControllerType) {
    BaseControllerNPC* ignored = nullptr;
    ChangeController(newControllerType, ignored);
}

void BaseNPC::ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller) {
    if (newControllerType == currentControllerType) {
        controller = currentNpcController.Get();
        return;
    }
    StopController();
    const NPCControllerLink* link = nullptr;
    for (const auto& l : Controllers)
        if (l.ControllerType == newControllerType) {
            link = &l;
            break;
        }
    if (!link)
        throw std::runtime_error(std::string("Controller type '") + sky::EnumName(newControllerType) +
                                 "' for NPC '" + sceneObject()->name() + "' not assigned!");
    auto* taken = PoolManager::Instance().GetFromPool<BaseControllerNPC>(
        link->Controller, transform().position(), transform().rotation());
    if (!taken)
        throw std::runtime_error("Controller template " + link->Controller + " has no NPC controller");
    taken->sceneObject()->SetParent(sceneObject());
    currentNpcController.Reset(taken);
    taken->Init(this);
    currentControllerType = newControllerType;
    controller = taken;
}

void BaseNPC::StopController() {
    if (BaseControllerNPC* c = currentNpcController.Get()) {
        c->DeInit();
        PoolManager::Instance().ReturnToPool(c->sceneObject());
    }
    currentNpcController.Reset();
    currentControllerType = NPCControllerType::None;
}

void BaseNPC::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseNPC::CheckSector() {
    if (toCheckSectorTimer > 0.0f) {
        toCheckSectorTimer -= slowUpdateProc->DeltaTime();
        return;
    }
    if (!SectorManager::HasInstance() || !PoolManager::HasInstance()) return;
    if (!SectorManager::Instance().IsInActiveSector(transform().position()))
        PoolManager::Instance().ReturnToPool(sceneObject());
}
