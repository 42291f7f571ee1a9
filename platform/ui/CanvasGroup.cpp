/*
 * Folds the settings of the enabled groups from an object upwards into one answer, worked out
 * afresh on each call. Alphas multiply, while a single false flag makes the combined flag false.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace sky {

namespace {
// Walks the enabled groups from `object` upwards until one ignores its parents.
template <class Fn> void ForEachGroup(const SceneObject* object, Fn&& fn) {
    for (const SceneObject* o = object; o; o = o->parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            fn(*g);
            // The walk stops only after this object's groups have all been applied, so the group
            // that ignores its parents still counts itself.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

void CanvasGroup::SetAlpha(float a) {
    m_alpha = Mathf::Clamp01(a);
}

float CanvasGroup::EffectiveAlpha(const SceneObject* object) {
    // Without groups the result stays 1; groups of 0.5 and 0.5 give 0.25.
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace sky
