#pragma once
// Small helpers for the authored interface scenes: a root built inactive (so components see their authored
// values when they wake), panels, texts and buttons bound to a handler by name.

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace content {

// A scene root that stays inactive until the builder activates it.
inline sky::SceneObject* InactiveRoot(const std::string& name) {
    auto* root = sky::SceneObject::Create(name);
    root->SetActive(false);
    return root;
}

inline sky::SceneObject* Canvas(sky::SceneObject* parent) {
    auto* rt = sky::RectTransform::Create("Canvas", parent);
    rt->sceneObject()->AddComponent<sky::Canvas>();
    return rt->sceneObject();
}

inline sky::SceneObject* Panel(const std::string& name, sky::SceneObject* parent, bool active = true) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->sceneObject()->AddComponent<sky::Image>();
    rt->sceneObject()->SetActive(active);
    return rt->sceneObject();
}

inline sky::Text* Label(const std::string& name, sky::SceneObject* parent, const std::string& text) {
    auto* label = sky::RectTransform::Create(name, parent)->sceneObject()->AddComponent<sky::Text>();
    label->text = text;
    label->raycastTarget = false;
    return label;
}

// A button whose click calls `handler` on the components of `target`.
inline sky::Button* BoundButton(const std::string& name, sky::SceneObject* parent, const std::string& caption,
                                sky::SceneObject* target, const std::string& handler) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetSizeDelta({400, 120});
    auto* image = rt->sceneObject()->AddComponent<sky::Image>();
    auto* button = rt->sceneObject()->AddComponent<sky::Button>();
    button->targetGraphic = image;
    button->onClick.Bind(target, handler);
    Label("Text", rt->sceneObject(), caption);
    return button;
}

} // namespace content
