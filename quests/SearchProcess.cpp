/*
 * Runs search processes as components of a helper object: StartSearch builds and starts them,
 * FixedUpdate drives them at the slow rate, and destroying the object releases their markers.
 */
#include "quests/SearchProcess.h"

#include "platform/core/Engine.h"

const std::vector<std::string>& SelectiveStringTagsContainer::MarkType() {
    static const std::vector<std::string> names = {"None", "Pickup", "Kill", "Enter", "Exit", "Use"};
    return names;
}

void SearchProcessing::Init() {
    isInit = true;
    process->Initialize();
    // The callback holds this raw pointer, so process must not be replaced while updateProcess
    // exists.
    ISeachProcess* p = process.get();
    updateProcess = std::make_unique<SlowUpdateProc>([p] { p->Processing(); }, UpdatePeriod);
}

void SearchProcessing::FixedUpdate() {
    if (isInit && updateProcess) updateProcess->ProceedOnFixedUpdate();
}

void SearchProcessing::OnDestroy() {
    if (isInit && process) process->Release();
}

sky::SceneObject* StartSearch(const std::string& taskKind,
                              std::vector<std::unique_ptr<ISeachProcess>> processes) {
    sky::SceneObject* o = sky::SceneObject::Create("SearchProcessing_" + taskKind);
    for (auto& p : processes) {
        auto* search = o->AddComponent<SearchProcessing>();
        search->process = std::move(p);
        search->Init();
    }
    return o;
}

void StopSearch(sky::Ref<sky::SceneObject>& searchGo) {
    // Destroying the object leads to OnDestroy, which releases each process; the reference is
    // cleared even if the object is already gone.
    if (sky::SceneObject* o = searchGo.Get()) sky::Destroy(o);
    searchGo.Reset();
}
