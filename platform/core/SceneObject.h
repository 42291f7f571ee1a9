#pragma once
// A named object in a scene with a transform, children and components.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sky {

class SceneObject final : public Object {
public:
    // Creates an object in the scene being built, or in the active scene; under `parent` when given.
    static SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(const std::string& t) const { return m_tag == t; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) {
        m_layer = layer;
        m_transform.NoteChange();
    }
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Runs enable or disable hooks through the hierarchy inside this call.
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    SceneObject* parent() const { return m_parent; }
    const std::vector<SceneObject*>& children() const { return m_children; }
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    SceneObject* root();
    // Direct child by name.
    SceneObject* FindChild(const std::string& name) const;
    // Descendant by "a/b/c" path (a plain name finds a direct child).
    SceneObject* FindPath(const std::string& path) const;
    // Descendant of any depth by name (depth first).
    SceneObject* FindDeep(const std::string& name) const;
    int scene() const { return m_scene; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // A type that keeps the base hook never joins that phase's work list.
        if constexpr (KeepsBaseUpdate<T>()) raw->m_phaseFlags |= Component::NoUpdate;
        if constexpr (KeepsBaseFixedUpdate<T>()) raw->m_phaseFlags |= Component::NoFixedUpdate;
        if constexpr (KeepsBaseLateUpdate<T>()) raw->m_phaseFlags |= Component::NoLateUpdate;
        if constexpr (KeepsBaseOnEnable<T>()) raw->m_phaseFlags |= Component::NoOnEnable;
        if constexpr (KeepsBaseOnDisable<T>()) raw->m_phaseFlags |= Component::NoOnDisable;
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (!c->IsDestroying())
                if (auto p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (!c->IsDestroying())
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto p = GetComponent<T>()) return p;
        for (auto* ch : m_children)
            if (auto p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (auto p = o->GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Changes whenever a component is added to or removed from this object.
    uint32_t componentsVersion() const { return m_componentsVersion; }

    // Calls the named handler on every component of this object that has one; false when none had it.
    bool SendMessage(const std::string& handler, const std::any& arg = {});
    // The same down the whole hierarchy.
    bool BroadcastMessage(const std::string& handler, const std::any& arg = {});

private:
    friend class Engine;
    friend class Component;
    // `&T::Update` names Component's own member unless T or a base between overrides it; an override out
    // of reach (private, overloaded) counts as one.
    using BaseHook = void (Component::*)();
    template <class T> static constexpr bool KeepsBaseUpdate() {
        if constexpr (requires { &T::Update; }) return std::is_same_v<decltype(&T::Update), BaseHook>;
        return false;
    }
    template <class T> static constexpr bool KeepsBaseFixedUpdate() {
        if constexpr (requires { &T::FixedUpdate; })
            return std::is_same_v<decltype(&T::FixedUpdate), BaseHook>;
        return false;
    }
    template <class T> static constexpr bool KeepsBaseLateUpdate() {
        if constexpr (requires { &T::LateUpdate; }) return std::is_same_v<decltype(&T::LateUpdate), BaseHook>;
        return false;
    }
    template <class T> static constexpr bool KeepsBaseOnEnable() {
        if constexpr (requires { &T::OnEnable; }) return std::is_same_v<decltype(&T::OnEnable), BaseHook>;
        return false;
    }
    template <class T> static constexpr bool KeepsBaseOnDisable() {
        if constexpr (requires { &T::OnDisable; }) return std::is_same_v<decltype(&T::OnDisable), BaseHook>;
        return false;
    }
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool fromParentChange);
    // Appends this object and the descendants whose activity changes under a parent of `parentActive`, and
    // changes it.
    void CollectChanged(bool parentActive, std::vector<SceneObject*>& out);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (!c->IsDestroying())
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto* ch : m_children)
            ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_constructing = false;
    int m_scene = 0;
    size_t m_index = 0; // slot in the engine's object list
    Transform m_transform{this};
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    uint32_t m_componentsVersion = 0;
    uint32_t m_unawoken = 0; // components whose Awake has not run
};

inline bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object && m_object->activeInHierarchy() && !IsDestroying();
}

template <class T> T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return m_object->GetComponentInParent<T>();
}

} // namespace sky
