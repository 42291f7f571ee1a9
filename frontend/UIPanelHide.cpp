/*
 * Drives a canvas group's alpha toward shown or hidden on each update, adding a group to the
 * object when none is found.
 */
#include "frontend/UIPanelHide.h"

#include "platform/core/Time.h"

#include <algorithm>

void UIPanelHide::Awake() {
    if (m_AnimationTarget) return;
    m_AnimationTarget = GetComponent<sky::CanvasGroup>();
    if (!m_AnimationTarget) m_AnimationTarget = sceneObject()->AddComponent<sky::CanvasGroup>();
}

void UIPanelHide::Update() {
    if (sky::CanvasGroup* target = m_AnimationTarget.Get()) {
        const float rate = hide ? -HideSpeed : ShowSpeed;
        target->SetAlpha(target->alpha() + sky::Time::unscaledDeltaTime() * rate);
        // Switches at once, without waiting for the fade to finish.
        target->blocksRaycasts = !hide;
    }
    // Evaluated after the fade step, so a change takes effect on the next update.
    hide = std::any_of(m_ObservObjects.begin(), m_ObservObjects.end(),
                       [](const sky::Ref<sky::SceneObject>& o) { return o && o->activeInHierarchy(); });
}
