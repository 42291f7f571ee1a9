#pragma once
// Fades a panel out (in 0.2 s) while any watched object is active and back in (in 0.5 s) when none is, in
// real time; a hidden panel lets pointers through.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

#include <vector>

class UIPanelHide : public sky::Component {
public:
    static constexpr float HideSpeed = 5.0f;
    static constexpr float ShowSpeed = 2.0f;

    sky::Ref<sky::CanvasGroup> m_AnimationTarget; // its own when not authored
    std::vector<sky::Ref<sky::SceneObject>> m_ObservObjects;
    bool hide = false;

    void Awake() override;
    void Update() override;
};
