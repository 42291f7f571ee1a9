#pragma once
// A group setting over a whole subtree: opacity (multiplied through nested groups), whether its widgets
// are interactable and whether its graphics take pointer events. A group that ignores parent groups
// stops the chain.

#include "platform/core/Component.h"

namespace sky {

class SceneObject;

class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return m_alpha; }
    // Kept within [0, 1].
    void SetAlpha(float a);

    // Combined over the enabled groups on `object` and its parents.
    static float EffectiveAlpha(const SceneObject* object);
    static bool AllowsInteraction(const SceneObject* object);
    static bool AllowsRaycasts(const SceneObject* object);

private:
    float m_alpha = 1.0f;
};

} // namespace sky
