/*
 * Registers a handler that ignores arguments other than a bool and sets a canvas group's alpha and
 * interactable flag together.
 */
#include "frontend/UIHiderComponent.h"

#include <any>

void UIHiderComponent::Awake() {
    SetHandler("SetVisible", [this](const std::any& arg) {
        if (const bool* visible = std::any_cast<bool>(&arg)) SetVisible(*visible);
    });
}

void UIHiderComponent::SetVisible(bool visible) {
    sky::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group) return;
    group->SetAlpha(visible ? 1.0f : 0.0f);
    group->interactable = visible;
}
