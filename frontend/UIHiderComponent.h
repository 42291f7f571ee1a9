#pragma once
// Shows or hides a widget group at once; bound to interface events ("SetVisible" with a bool).

#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"

class UIHiderComponent : public sky::Component {
public:
    sky::Ref<sky::CanvasGroup> m_CanvasGroup;

    // Opaque and interactable, or transparent and not interactable.
    void SetVisible(bool visible);

    void Awake() override;
};
