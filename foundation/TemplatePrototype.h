#pragma once
// What a named template's copies will carry, asked of its inactive prototype without making a copy.

#include "platform/core/Engine.h"

#include <string>

// The template's prototype; null for an unknown name.
inline sky::SceneObject* TemplatePrototype(const std::string& name) {
    sky::Template* t = sky::Engine::Get().FindTemplate(name);
    return t ? t->Prototype() : nullptr;
}

// Component T on the template's root; null when it has none or the name is unknown.
template <class T> T* TemplateComponent(const std::string& name) {
    sky::SceneObject* prototype = TemplatePrototype(name);
    return prototype ? prototype->GetComponent<T>() : nullptr;
}
