/*
 * Instantiates a template copy under each holder at the holder's pose, remembers the copies of the
 * latest run for deletion, and can also empty the holders or switch them on and off.
 */
#include "foundation/PrefabsSetuper.h"

#include "foundation/ObjectRespawner.h"
#include "platform/core/Engine.h"

using namespace sky;

void PrefabsSetuper::SetMeUp() {
    created.clear();
    for (const Ref<SceneObject>& holder : Holders) {
        if (!holder) continue;
        const auto* respawner = holder->GetComponent<ObjectRespawner>();
        // A respawner's name wins even when it is empty: that holder is then skipped, with no
        // fallback to Prefab.
        const std::string& name = respawner ? respawner->ObjectPrefab : Prefab;
        if (name.empty()) continue;
        Transform& at = holder->transform();
        if (SceneObject* copy = Engine::Get().Instantiate(name, at.position(), at.rotation(), holder.Get()))
            created.emplace_back(copy);
    }
}

void PrefabsSetuper::DeleteLastCreated() {
    for (const Ref<SceneObject>& copy : created)
        if (copy) Engine::Get().DestroyImmediate(copy.Get());
    created.clear();
}

void PrefabsSetuper::DeleteAllCreatedPrefabs() {
    for (const Ref<SceneObject>& holder : Holders) {
        if (!holder) continue;
        Transform& t = holder->transform();
        // Goes backwards because destroying a child shifts those after it. Children not made by
        // SetMeUp go too.
        for (int i = t.childCount() - 1; i >= 0; --i)
            Engine::Get().DestroyImmediate(t.GetChild(i)->sceneObject());
    }
    created.clear();
}

void PrefabsSetuper::ActivateHolder() {
    holdersActive = !holdersActive;
    for (const Ref<SceneObject>& holder : Holders)
        if (holder) holder->SetActive(holdersActive);
}
