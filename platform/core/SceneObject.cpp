/*
 * Keeps the scene tree: parent links, activity, lookup by name, attached components and messages.
 * An object's activity in the hierarchy is a cached flag, and both SetActive and SetParent end in
 * RefreshActive to bring it up to date. That first changes the flag through the affected subtree,
 * gathering the changed objects in a scratch list owned by the engine, and then hands the engine
 * that range so it can run the hooks. Reparenting and attaching also raise the engine's structure
 * version.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace sky {

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent) {
    return Engine::Get().CreateObject(name, parent);
}

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto* c : m_children)
        c->SetLayerRecursively(layer);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o;
}

void SceneObject::SetActive(bool active) {
    // Once destruction has begun, a request to switch on is dropped, while switching off still
    // goes through.
    if (m_destroying && active) return;
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive(false);
}

namespace {
constexpr int kPrototypeScene = -1;

// The one rule for activity: the object's own switch, its parent's state and its life stage must
// all allow it. An object in scene -1 counts as inactive whatever its switch says.
bool ActiveUnder(const SceneObject* o, bool parentActive, bool constructing, bool destroying) {
    return o->activeSelf() && parentActive && !constructing && !destroying && o->scene() != kPrototypeScene;
}

// Trims a shared scratch list back to where this call found it, however the call ends.
template <class T> struct ScratchPart {
    std::vector<T>& list;
    // An index rather than an iterator, because the list may reallocate while it grows.
    size_t begin;
    explicit ScratchPart(std::vector<T>& l) : list(l), begin(l.size()) {}
    ~ScratchPart() { list.resize(begin); }
    ScratchPart(const ScratchPart&) = delete;
    ScratchPart& operator=(const ScratchPart&) = delete;
};
} // namespace

// Lists parents before their children. Switching off A, with an active child C and a child B that
// was already off, lists A and C and leaves out B with its subtree.
void SceneObject::CollectChanged(bool parentActive, std::vector<SceneObject*>& out) {
    const bool now = ActiveUnder(this, parentActive, m_constructing, m_destroying);
    // Descendants depend on what is above them only through this flag, so if it stays the same the
    // subtree needs no visit.
    if (now == m_activeInHierarchy) return;
    // No hook runs while the list is made, so the flag can change as each object joins it.
    m_activeInHierarchy = now;
    out.push_back(this);
    for (auto* ch : m_children)
        ch->CollectChanged(now, out);
}

void SceneObject::RefreshActive(bool) {
    // A root has no parent to hold it back, so it is judged as if under an active one.
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : true;
    if (ActiveUnder(this, parentActive, m_constructing, m_destroying) == m_activeInHierarchy) return;
    Engine& engine = Engine::Get();
    auto& objects = engine.m_activationObjects;
    // A hook may change activity again and so use the same list. If this call holds slots 0 to 2,
    // the nested one starts at 3 and trims back to 3, leaving these entries in place.
    ScratchPart<SceneObject*> changed(objects);
    // Must be read before CollectChanged flips the flag; afterwards the negation would give the
    // old state.
    const bool nowActive = !m_activeInHierarchy;
    CollectChanged(parentActive, objects);
    const size_t end = objects.size();
    engine.RunActivationHooks(changed.begin, end, nowActive);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Refuses a parent that is this object or lies below it. Such a link would close a loop, and
    // walks up the parents, as in root(), would never end.
    for (SceneObject* p = parent; p; p = p->m_parent)
        if (p == this) {
            Log::Error("Can't make an object a child of its own descendant: " + m_name);
            return;
        }
    Vector3 pos{0.0f}, scale{1.0f};
    Quaternion rot = Quat::Identity();
    // The world pose depends on the old parent chain, so it is read before the links change.
    if (worldPositionStays) {
        pos = m_transform.position();
        rot = m_transform.rotation();
        scale = m_transform.lossyScale();
    }
    if (m_parent) {
        // Usually the newest child (a pooled copy going back out): look from the end.
        auto& sib = m_parent->m_children;
        auto it = std::find(sib.rbegin(), sib.rend(), this);
        // A reverse iterator's base() is one element further on, hence the step first. With
        // children a, b, c and a match on c, base() is the end and next(it).base() is c. The other
        // children keep their order.
        if (it != sib.rend()) sib.erase(std::next(it).base());
    }
    Engine::Get().m_structureVersion++;
    m_transform.NoteChange();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        // The whole subtree moves to the new parent's scene. Detaching to no parent leaves the
        // scene as it was.
        if (m_scene != parent->m_scene) {
            std::vector<SceneObject*> stack{this};
            while (!stack.empty()) {
                auto* o = stack.back();
                stack.pop_back();
                o->m_scene = parent->m_scene;
                for (auto* c : o->m_children)
                    stack.push_back(c);
            }
        }
    }
    if (worldPositionStays) {
        // These setters convert through the parent, so they must run after m_parent holds the new
        // one.
        m_transform.SetPosition(pos);
        m_transform.SetRotation(rot);
        Vector3 ps = parent ? parent->transform().lossyScale() : Vector3(1.0f);
        // World scale 2 under a parent of scale 4 gives local 0.5. On an axis where the parent's
        // scale is 0 no quotient exists, and the world scale is stored as it is.
        m_transform.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                   ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    // Comes last, so that hooks see the new parent, scene and pose.
    RefreshActive(true);
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (auto* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

// For "a/b" the first pass takes "a" and moves start to 2, the second takes "b" and stops. A part
// without a match makes the result null.
SceneObject* SceneObject::FindPath(const std::string& path) const {
    const SceneObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur);
}

// Each child's subtree is searched before the next sibling, so a deep match under the first child
// wins over a direct second child.
SceneObject* SceneObject::FindDeep(const std::string& name) const {
    for (auto* c : m_children) {
        if (c->m_name == name) return c;
        if (auto* d = c->FindDeep(name)) return d;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_object = this;
    m_components.push_back(std::move(c));
    ++m_componentsVersion;
    ++m_unawoken;
    Engine::Get().m_structureVersion++;
    // On an inactive object the component is only stored, and no hook runs in this call.
    if (m_activeInHierarchy) {
        Engine& engine = Engine::Get();
        engine.OnComponentActivated(raw);
        // The conditions are read after the activation step, so a component disabled or marked for
        // destruction during it is not enabled.
        if (raw->m_enabled && m_activeInHierarchy && !raw->IsDestroying()) engine.OnComponentEnabled(raw);
    }
}

namespace {

// The trigger hooks answer to their names too, so a message can tell a volume that something entered it.
bool CallHook(Component& c, const std::string& handler, const std::any& arg) {
    // The pointer form of any_cast gives null instead of throwing when the type differs. The
    // argument must hold exactly a Collider*; a pointer to a derived type doesn't match.
    Collider* const* other = std::any_cast<Collider*>(&arg);
    if (!other) return false;
    if (handler == "OnTriggerEnter")
        c.OnTriggerEnter(*other);
    else if (handler == "OnTriggerStay")
        c.OnTriggerStay(*other);
    else if (handler == "OnTriggerExit")
        c.OnTriggerExit(*other);
    else
        return false;
    return true;
}

} // namespace

bool SceneObject::SendMessage(const std::string& handler, const std::any& arg) {
    bool any = false;
    // A handler may destroy components, or this object, at once: only live ones are called.
    std::vector<std::pair<Component*, std::weak_ptr<ObjectLife>>> comps;
    for (auto& c : m_components)
        comps.emplace_back(c.get(), c->life());
    // The life token is tested before the raw pointer is used. Trigger hooks are tried only when
    // CallHandler returns false, and components added by a handler are not in this round.
    for (auto& [c, life] : comps)
        if (IsAlive(life) && !c->IsDestroying() && (c->CallHandler(handler, arg) || CallHook(*c, handler, arg)))
            any = true;
    return any;
}

bool SceneObject::BroadcastMessage(const std::string& handler, const std::any& arg) {
    bool any = SendMessage(handler, arg);
    auto kids = m_children;
    // The call stands to the left of `|| any`, so an earlier hit doesn't cut off the remaining
    // children.
    for (auto* ch : kids)
        any = ch->BroadcastMessage(handler, arg) || any;
    return any;
}

} // namespace sky
