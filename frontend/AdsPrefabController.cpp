#include "frontend/AdsPrefabController.h"

#include "foundation/DuplicateGuard.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Engine.h"

namespace {
// A handle rather than a plain flag, so the copy of an engine that is gone never counts.
SceneInstance<AdsPrefabController> s_created;
} // namespace

bool AdsPrefabController::created() {
    return s_created.Get() != nullptr;
}

void AdsPrefabController::Awake() {
    if (!s_created.Register(this)) {
        DestroyDuplicateObject(*this);
        return;
    }
    sky::KeepAcrossLoads(sceneObject());
}

void AdsPrefabController::OnDestroy() {
    s_created.Unregister(this);
}
