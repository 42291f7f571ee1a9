/*
 * Owns the scene objects and drives their life: creation, activation hooks, frame phases,
 * routines, delayed calls, destruction and scene loads. Frame runs the clocks, fixed steps,
 * Update, waiting routines, delayed calls, LateUpdate, end-of-frame routines, queued destroys and
 * then loads, in that order. Hooks may create, switch or free objects in the middle of a walk, so
 * lists are walked by index, newcomers wait in side lists and freed components are nulled in
 * place. Queued requests keep a life token beside the raw pointer and test it with IsAlive before
 * use.
 */
#include "platform/core/Engine.h"
#include "platform/core/HookTimer.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

namespace sky {

namespace {
// A single load destroys objects whose scene handle is above zero, so objects under these two
// negative handles survive it. The prototype handle also hides an object from the Find calls.
constexpr int kPrototypeScene = -1;
constexpr int kDontDestroyScene = -2;

// A static inside the function is built on first use, so registrations made during static
// initialisation find the map ready. It also outlives an engine and serves the next one.
std::map<std::string, Template::Builder>& TemplateRegistry() {
    static std::map<std::string, Template::Builder> r;
    return r;
}
std::map<std::string, std::function<void()>>& SceneRegistry() {
    static std::map<std::string, std::function<void()>> r;
    return r;
}
} // namespace

Engine* Engine::s_current = nullptr;

// The counter runs for the whole process and isn't reset with an engine, so no two calls get the
// same slot.
size_t detail::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// One coroutine the engine owns. While `running` is set its frame is executing and must not be
// destroyed, so a stop then just sets `stopped` and ResumeOne cleans up. `done` means the handle
// has been destroyed and the entry waits to be swept.
struct Engine::RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    const SceneObject* object = nullptr; // the owner's, which never changes
    std::weak_ptr<ObjectLife> life;
    std::coroutine_handle<Routine::promise_type> handle;
    WaitRequest wait;
    // In game time for a wait of Seconds, in real time for RealSeconds; the other waits don't use
    // it.
    double deadline = 0;
    int suspendFrame = 0;
    int suspendStep = 0;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// A delayed call. Cancelling sets a flag and leaves the entry in the list until RunInvokes sweeps,
// so indices hold while calls run.
struct Engine::InvokeEntry {
    Component* owner = nullptr;
    std::weak_ptr<ObjectLife> life;
    std::string name;
    // Empty when the owner's handler of that name is to be called instead.
    std::function<void()> fn;
    double due = 0;
    float rate = -1;
    bool cancelled = false;
};

// A scene request waiting for the end of a frame. `op` is null for a plain load that had to be put
// off, and an unload uses neither `op` nor `mode`.
struct Engine::PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
};

Engine::Engine(EngineSettings settings) : m_settings(settings) {
    // The same bit marks a phase in m_listed and in m_phaseFlags, so the list code can serve all
    // three phases with just this value.
    m_updates.listedBit = Component::ListedUpdate;
    m_fixedUpdates.listedBit = Component::ListedFixedUpdate;
    m_lateUpdates.listedBit = Component::ListedLateUpdate;
    // Thrown before s_current is set, so a refused second engine leaves the first one in place.
    if (s_current) throw std::logic_error("Only one engine may exist at a time");
    s_current = this;
    // Gives objects made before the first load a scene to belong to; a single load later clears it
    // away like any other.
    m_scenes.push_back({m_nextSceneHandle++, "Untitled"});
    m_activeScene = m_scenes.back().handle;
}

Engine::~Engine() {
    // Destroying a suspended coroutine runs the destructors of its locals. This comes before the
    // objects go, so no routine resumes during the teardown.
    for (auto& r : m_routines)
        if (r->handle) r->handle.destroy();
    m_routines.clear();
    // Every object goes through its destroy hook, those kept across loads too, while the engine is still
    // reachable from the hooks; so no manager's static registration outlives its engine. Hooks may destroy
    // or make objects, hence the rounds.
    for (int round = 0; round < 4 && !m_objects.empty(); ++round) {
        // Roots are collected with their life tokens because a hook run for one root may free
        // another.
        std::vector<std::pair<SceneObject*, std::weak_ptr<ObjectLife>>> roots;
        for (auto& o : m_objects)
            if (!o->m_parent) roots.emplace_back(o.get(), o->life());
        for (auto& [root, life] : roots)
            if (IsAlive(life)) MarkDestroying(root);
        for (auto& [root, life] : roots)
            if (IsAlive(life)) DestroyNow(root);
        // Passing true also takes delayed requests, whose time would otherwise not come any more.
        ProcessDestroys(true);
    }
    m_objects.clear();
    m_templates.clear();
    m_systems.clear();
    m_systemSlots.clear();
    Transform::s_changesTracked = false;
    // Cleared last, so destructors run by the lines above can still reach the engine.
    s_current = nullptr;
}

void Engine::NoEngine() {
    throw std::logic_error("No engine is running");
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(name));
    SceneObject* raw = obj.get();
    // While a scene or template is being built its handle takes precedence over the active scene;
    // zero means no build is under way.
    raw->m_scene = m_buildingScene ? m_buildingScene : m_activeScene;
    // The object's own slot, which lets RemoveObjectSlot find it without a search. It must be kept
    // right whenever objects move in the list.
    raw->m_index = m_objects.size();
    m_objects.push_back(std::move(obj));
    if (parent)
        raw->SetParent(parent, false);
    else
        raw->RefreshActive(false);
    return raw;
}

void Engine::TakeChanges(std::vector<SceneObject*>& out) {
    out.clear();
    // Swapping hands over the noted objects and leaves an empty list for new ones. Clearing each
    // flag lets the next change be noted again. Entries can be null where DestroyNow struck out an
    // object that was freed.
    out.swap(m_changed);
    for (SceneObject* o : out)
        if (o) o->m_transform.m_changeNoted = false;
}

void Engine::KeepAcrossLoads(SceneObject* object) {
    if (!object) return;
    // Works on the whole tree even when given a child, because a load destroys from the roots down
    // and would take a kept child with its parent.
    SceneObject* root = object->root();
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        o->m_scene = kDontDestroyScene;
        for (auto* c : o->m_children)
            stack.push_back(c);
    }
}

SceneObject* Engine::FindObjectByName(const std::string& name) const {
    // "Car/Wheel" looks for an active root named "Car" and then for "Wheel" below it. A root with
    // the right name but without that path is passed over for the next one.
    if (name.find('/') != std::string::npos) {
        auto slash = name.find('/');
        std::string first = name.substr(0, slash);
        for (auto& o : m_objects)
            if (o->m_scene != kPrototypeScene && !o->m_parent && o->activeInHierarchy() && o->name() == first)
                if (auto* f = o->FindPath(name.substr(slash + 1)); f && f->activeInHierarchy()) return f;
        return nullptr;
    }
    for (auto& o : m_objects)
        if (o->m_scene != kPrototypeScene && o->activeInHierarchy() && !o->IsDestroying() &&
            o->name() == name)
            return o.get();
    return nullptr;
}

SceneObject* Engine::FindObjectWithTag(const std::string& tag) const {
    for (auto& o : m_objects)
        if (o->m_scene != kPrototypeScene && o->activeInHierarchy() && !o->IsDestroying() && o->tag() == tag)
            return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : m_objects)
        if (o->m_scene != kPrototypeScene && o->activeInHierarchy() && !o->IsDestroying() && o->tag() == tag)
            out.push_back(o.get());
    return out;
}

// Switches a tree off and flags its objects and components as going, but frees nothing; DestroyNow
// does that. An object already marked returns at once, so the work isn't done twice.
void Engine::MarkDestroying(SceneObject* o) {
    if (o->m_destroying) return;
    // Deactivate first so disable hooks run while the hierarchy is intact.
    o->m_destroying = true;
    o->RefreshActive(false);
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        auto* cur = stack.back();
        stack.pop_back();
        cur->m_destroying = true;
        for (auto& c : cur->m_components)
            c->m_destroying = true;
        for (auto* ch : cur->m_children)
            stack.push_back(ch);
    }
    ++m_structureVersion;
}

void Engine::Destroy(Object* target, float delay) {
    if (!target || target->m_destroying) return;
    if (delay > 0.0f) {
        // The target stays active and unmarked until it is due. The time is game time: asked at 12
        // with a delay of 3 it is due at 15, and a time scale of zero holds it off.
        m_destroyQueue.push_back({target->life(), target, m_time.time + delay});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        MarkDestroying(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        // The disable hook runs before the component is flagged, while it still counts as a live
        // one.
        if (c->m_enabledCalled) OnComponentDisabled(c);
        c->m_destroying = true;
        ++m_structureVersion;
        // Stopped now, because the component may not be freed until the end of the frame.
        StopRoutinesOf(c);
    }
    // A negative time means due at the next processing, with the marking already done.
    m_destroyQueue.push_back({target->life(), target, -1.0});
    // Inside a hook the caller may still be using the object (a component destroying itself in Awake).
    if (CanActNow()) ProcessDestroys(false);
}

// Frees the target before returning, even inside a hook, so the caller must not touch it
// afterwards. A target already marked by Destroy is freed too; its queued request later fails the
// IsAlive test and is dropped.
void Engine::DestroyImmediate(Object* target) {
    if (!target) return;
    if (!target->m_destroying) {
        if (auto* o = dynamic_cast<SceneObject*>(target))
            MarkDestroying(o);
        else if (auto* c = dynamic_cast<Component*>(target)) {
            if (c->m_enabledCalled) OnComponentDisabled(c);
            c->m_destroying = true;
            StopRoutinesOf(c);
        }
    }
    if (auto* o = dynamic_cast<SceneObject*>(target))
        DestroyNow(o);
    else if (auto* c = dynamic_cast<Component*>(target))
        DestroyComponentNow(c);
}

// Out of line, so the callers' paths that skip it (a type without that hook) stay lean.
[[gnu::noinline]] void Engine::CallHook(Component* c, void (Component::*hook)()) {
    // Counts hooks on the stack, nested ones included. Above zero, CanActNow is false, so destroys
    // and loads asked for by the hook are put off. A std::exception from the hook is logged here,
    // and the rest of the phase goes on.
    ++m_hookDepth;
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    }
    --m_hookDepth;
}

// True when no frame, hook or builder is on the stack, so no list is being walked and no caller up
// the stack may still use an object. Destroy, LoadScene and UnloadScene act at once then and queue
// their work otherwise.
bool Engine::CanActNow() const {
    return !m_inFrame && m_hookDepth == 0 && m_buildingScene == 0;
}

void Engine::DestroyNow(SceneObject* o) {
    if (!IsAlive(o->life())) return;
    std::vector<SceneObject*> order; // children before parents
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        auto* cur = stack.back();
        stack.pop_back();
        order.push_back(cur);
        for (auto* ch : cur->m_children)
            stack.push_back(ch);
    }
    // The stack visits parents first: A with child B and grandchild C gives A, B, C, and reversed
    // C, B, A.
    std::reverse(order.begin(), order.end());
    // The destroy hooks of the whole tree run before any of its objects is freed, so a child's
    // hook can still use its parent.
    for (auto* cur : order) {
        StopRoutinesOf(cur);
        for (auto& c : cur->m_components)
            if (c->m_awoken) CallHook(c.get(), &Component::OnDestroy);
        for (size_t si = 0; si < m_systems.size(); ++si)
            m_systems[si]->OnObjectDestroyed(cur);
    }
    // Collected so that the work lists and the change list are scanned just when this tree appears
    // in them.
    bool listed = false, noted = false;
    for (auto* cur : order) {
        noted |= cur->m_transform.m_changeNoted;
        for (auto& c : cur->m_components) {
            c->m_inLive = false;
            listed |= c->m_listed != 0;
        }
    }
    // Must come after m_inLive is cleared and before the objects are freed, since it reads that
    // flag through the stored pointers.
    if (listed) ForgetFreed();
    // Every object of the tree is marked destroying, and one destroying otherwise is gone soon anyway.
    if (noted)
        for (SceneObject*& changed : m_changed)
            if (changed && changed->m_destroying) changed = nullptr;
    // Just the top of the tree is unlinked, from a parent that lives on; the links below it go
    // with the objects.
    if (o->m_parent) {
        auto& sib = o->m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        o->m_parent = nullptr;
    }
    for (auto* cur : order)
        RemoveObjectSlot(cur);
    ++m_structureVersion;
}

// Takes constant time by moving the last object into the gap: with five objects, removing slot 1
// puts the object from slot 4 there. The list therefore doesn't keep creation order after a
// removal.
void Engine::RemoveObjectSlot(SceneObject* o) {
    size_t i = o->m_index;
    if (i >= m_objects.size() || m_objects[i].get() != o) return;
    // Held aside so that the list and its indices are right again before the object's destructor
    // runs.
    std::unique_ptr<SceneObject> doomed = std::move(m_objects[i]);
    if (i + 1 != m_objects.size()) {
        m_objects[i] = std::move(m_objects.back());
        m_objects[i]->m_index = i;
    }
    m_objects.pop_back();
    doomed.reset();
}

void Engine::DestroyComponentNow(Component* c) {
    if (!IsAlive(c->life())) return;
    StopRoutinesOf(c);
    // A component that never awoke gets no OnDestroy, but it is still counted in its object's
    // m_unawoken. The count must come down, as RunActivationHooks uses it to decide whether
    // anything needs waking.
    if (c->m_awoken)
        CallHook(c, &Component::OnDestroy);
    else
        --c->m_object->m_unawoken;
    c->m_inLive = false;
    if (c->m_listed) ForgetFreed();
    auto& comps = c->m_object->m_components;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            // Moved out first, so the component's destructor runs after the list has closed up.
            // The raised version tells a walk of this list to start again.
            std::unique_ptr<Component> doomed = std::move(*it);
            comps.erase(it);
            ++c->m_object->m_componentsVersion;
            ++m_structureVersion;
            break;
        }
    }
}

void Engine::ProcessDestroys(bool all) {
    if (m_destroyQueue.empty()) return;
    // The queue is split before any hook runs, so requests made by those hooks land in the new
    // queue and wait for a later call.
    std::vector<DestroyRequest> due, later;
    for (auto& r : m_destroyQueue) {
        if (all || r.at < 0 || r.at <= m_time.time)
            due.push_back(r);
        else
            later.push_back(r);
    }
    m_destroyQueue = std::move(later);
    // Delayed requests become immediate ones now.
    for (auto& r : due) {
        // One target may be queued twice, or have gone with its parent; whichever request comes
        // second finds it dead.
        if (!IsAlive(r.life)) continue;
        if (r.at >= 0 && !r.target->m_destroying) {
            if (auto* o = dynamic_cast<SceneObject*>(r.target))
                MarkDestroying(o);
            else if (auto* c = dynamic_cast<Component*>(r.target)) {
                if (c->m_enabledCalled) OnComponentDisabled(c);
                c->m_destroying = true;
                ++m_structureVersion;
            }
        }
    }
    // A separate pass, so the disable hooks run above still find the other due objects in memory.
    for (auto& r : due) {
        if (!IsAlive(r.life)) continue;
        if (auto* o = dynamic_cast<SceneObject*>(r.target))
            DestroyNow(o);
        else if (auto* c = dynamic_cast<Component*>(r.target))
            DestroyComponentNow(c);
    }
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentActivated(Component* c) {
    // Runs Awake at most once per component. The flag is set before the hook, so an activation
    // walk started from inside Awake passes this component by.
    if (c->m_awoken) return;
    c->m_awoken = true;
    --c->m_object->m_unawoken;
    // Numbers components in awakening order. RunPhase compares it to tell which ones woke after a
    // phase began.
    c->m_seq = ++m_nextSeq;
    c->m_order = c->ExecutionOrder();
    c->m_inLive = true;
    CallHook(c, &Component::Awake);
}

void Engine::OnComponentEnabled(Component* c) {
    Enable(c);
}

void Engine::OnComponentDisabled(Component* c) {
    Disable(c);
}

inline void Engine::Enable(Component* c) {
    c->m_enabledCalled = true;
    // Listed before the hook runs, so a hook that frees the component finds it listed and clears it.
    if (c->m_started)
        JoinPhases(c);
    else if (c->m_inLive && !(c->m_listed & Component::ListedStart)) {
        // An unstarted component waits here and enters the phase lists from RunStarts, so Start
        // comes before its first Update. The bit prevents a second entry when it is switched off
        // and on while waiting.
        c->m_listed |= Component::ListedStart;
        m_needStart.push_back(c);
    }
    if (!(c->m_phaseFlags & Component::NoOnEnable)) CallHook(c, &Component::OnEnable);
}

// The phase entries stay where they are, since a phase may be walking them; the list is just
// marked for DropStale. If the component is enabled again before that sweep, its listed bits are
// still set and it isn't added twice.
inline void Engine::Disable(Component* c) {
    c->m_enabledCalled = false;
    if (c->m_listed & Component::ListedUpdate) m_updates.stale = true;
    if (c->m_listed & Component::ListedFixedUpdate) m_fixedUpdates.stale = true;
    if (c->m_listed & Component::ListedLateUpdate) m_lateUpdates.stale = true;
    if (!(c->m_phaseFlags & Component::NoOnDisable)) CallHook(c, &Component::OnDisable);
}

void Engine::RunActivationHooks(size_t begin, size_t end, bool nowActive) {
    // Hooks may switch other objects, which appends to the scratch list past this call's part (and may
    // move it): index, never hold an element. They may also add or remove components of these objects: a
    // list that changed is walked again from its start, which the flags make harmless.
    auto& objects = m_activationObjects;
    if (nowActive) {
        // Skips the waking pass when an object that was awake before is merely switched on again.
        bool anyAsleep = false;
        for (size_t i = begin; i < end && !anyAsleep; ++i)
            anyAsleep = objects[i]->m_unawoken > 0;
        for (size_t i = begin; i < end && anyAsleep; ++i) {
            SceneObject* o = objects[i];
            for (size_t k = 0; k < o->m_components.size(); ++k) {
                Component* c = o->m_components[k].get();
                if (c->m_awoken || c->IsDestroying() || !o->m_activeInHierarchy) continue;
                const uint32_t version = o->m_componentsVersion;
                OnComponentActivated(c);
                // Adding one in the loop header wraps this to zero, so the walk restarts at the
                // first component.
                if (o->m_componentsVersion != version) k = static_cast<size_t>(-1);
            }
        }
        // A second pass, so components across the whole range are awake before the first OnEnable
        // runs.
        for (size_t i = begin; i < end; ++i) {
            SceneObject* o = objects[i];
            for (size_t k = 0; k < o->m_components.size(); ++k) {
                Component* c = o->m_components[k].get();
                if (c->m_enabledCalled || !c->m_enabled || c->IsDestroying() || !c->m_awoken) continue;
                if (!o->m_activeInHierarchy) continue;
                const uint32_t version = o->m_componentsVersion;
                Enable(c);
                if (o->m_componentsVersion != version) k = static_cast<size_t>(-1);
            }
        }
    } else {
        for (size_t i = begin; i < end; ++i) {
            SceneObject* o = objects[i];
            for (size_t k = 0; k < o->m_components.size(); ++k) {
                Component* c = o->m_components[k].get();
                if (!c->m_enabledCalled) continue;
                const uint32_t version = o->m_componentsVersion;
                Disable(c);
                if (o->m_componentsVersion != version) k = static_cast<size_t>(-1);
            }
            // Comes after the object's disable hooks; a routine that is running at this moment is
            // flagged and ends when it next returns to the engine.
            if (!m_routines.empty()) StopRoutinesOf(o);
        }
    }
}

// Puts a started component on the waiting list of each phase it may have a hook for. It never
// touches the entries themselves, as a phase may be walking them; MergeJoining brings the two
// together.
void Engine::JoinPhases(Component* c) {
    for (PhaseList* list : {&m_updates, &m_fixedUpdates, &m_lateUpdates}) {
        const uint8_t bit = list->listedBit;
        if ((c->m_phaseFlags & bit) || (c->m_listed & bit)) continue;
        c->m_listed |= bit;
        list->joining.push_back({c->m_order, c->m_seq, c});
    }
}

// Moves waiting components into the sorted entries, also in the middle of a pass, without running
// a component twice or skipping one.
void Engine::MergeJoining(PhaseList& list) {
    auto& joining = list.joining;
    if (joining.empty()) return;
    std::sort(joining.begin(), joining.end());
    auto& entries = list.entries;
    const size_t n = entries.size();
    // A pass under way goes on after the entry it visited last; joiners that sort after it are visited.
    if (list.running && list.next > 0) {
        // Copied, because the resize below may move the entries. Take orders 0, 5, 10 with 5 just
        // visited, so next is 2, and joiners 3 and 7. One joiner sorts before 5, so next becomes
        // 3. The merged list is 0, 3, 5, 7, 10 and the pass goes on at 7, while 3 waits for the
        // next pass.
        const PhaseEntry last = entries[list.next - 1];
        list.next +=
            static_cast<size_t>(std::lower_bound(joining.begin(), joining.end(), last) - joining.begin());
    }
    // Merge from the back, in place.
    entries.resize(n + joining.size());
    size_t i = n, j = joining.size(), k = entries.size();
    // The larger of the two tails goes to the last free slot. When the joiners run out, the
    // remaining entries are already in place, so a joiner near the end costs few moves.
    while (j > 0) {
        if (i > 0 && joining[j - 1] < entries[i - 1])
            entries[--k] = entries[--i];
        else
            entries[--k] = joining[--j];
    }
    joining.clear();
}

void Engine::DropStale(PhaseList& list) {
    // Erasing during a pass would shift the entries under `next`, so the sweep waits for the next
    // time the phase begins.
    if (!list.stale || list.running) return;
    list.stale = false;
    const uint8_t bit = list.listedBit;
    std::erase_if(list.entries, [bit](const PhaseEntry& e) {
        Component* c = e.component;
        if (!c) return true;
        if (c->m_inLive && !(c->m_phaseFlags & bit) && c->isActiveAndEnabled()) return false;
        // Without clearing the bit, JoinPhases would take the component as still listed and it
        // would not get its hook again after being enabled.
        c->m_listed &= static_cast<uint8_t>(~bit);
        return true;
    });
}

// Strikes out components about to be freed. Phase entries and the start batch are nulled, not
// erased, so that the positions of a walk under way stay right. Call it with m_inLive already
// false and the memory still there.
void Engine::ForgetFreed() {
    for (PhaseList* list : {&m_updates, &m_fixedUpdates, &m_lateUpdates}) {
        for (auto* entries : {&list->entries, &list->joining})
            for (PhaseEntry& e : *entries)
                if (e.component && !e.component->m_inLive) {
                    e.component = nullptr;
                    list->stale = true;
                }
    }
    // The batch may be under way; the waiting list is not walked by anyone now.
    for (Component*& c : m_startBatch)
        if (c && !c->m_inLive) c = nullptr;
    std::erase_if(m_needStart, [](const Component* c) { return !c->m_inLive; });
}

// Calls Start on the waiting components. A batch is worked through while new ones gather in
// m_needStart for the next round. After eight rounds the rest wait for the next phase, so starts
// that keep waking others can't hang the frame.
void Engine::RunStarts() {
    // Starts may wake components that need their own start in this same pass.
    for (int guard = 0; guard < 8 && !m_needStart.empty(); ++guard) {
        std::swap(m_startBatch, m_needStart);
        m_needStart.clear();
        // In awakening order, whenever each was enabled.
        std::sort(m_startBatch.begin(), m_startBatch.end(), [](const Component* a, const Component* b) {
            return (a ? a->m_seq : 0) < (b ? b->m_seq : 0);
        });
        for (size_t i = 0; i < m_startBatch.size(); ++i) {
            Component* c = m_startBatch[i];
            if (!c) continue;
            // Cleared before the checks, so a component that is disabled right now and skipped is
            // queued again when it is next enabled.
            c->m_listed &= static_cast<uint8_t>(~Component::ListedStart);
            if (!c->m_inLive || c->m_started || !c->isActiveAndEnabled()) continue;
            c->m_started = true;
            // Joined before the hook runs, so that a Start which frees its own component leaves an
            // entry that ForgetFreed can find.
            JoinPhases(c);
            CallHook(c, &Component::Start);
        }
        m_startBatch.clear();
    }
}

namespace {
HookTimer g_hookTimer = nullptr;
} // namespace

// One timer serves the whole process; null turns timing off.
void SetHookTimer(HookTimer timer) {
    g_hookTimer = timer;
}

// Runs one hook over its list, starts first. Starting, sweeping and merging come before the walk,
// so a component whose Start has just run can get this phase's hook in the same pass.
void Engine::RunPhase(PhaseList& list, void (Component::*hook)()) {
    // Taken before the starts: a component that awakes in a Start, or later in this phase, gets a
    // higher number and isn't called until a later phase.
    m_phaseSeq = m_nextSeq;
    RunStarts();
    DropStale(list);
    MergeJoining(list);
    const uint8_t bit = list.listedBit;
    list.running = true;
    // The position lives in the list, not in a local, because MergeJoining must move it when
    // joiners land before it.
    for (list.next = 0; list.next < list.entries.size();) {
        // A copy, since merging may move the entries.
        const PhaseEntry e = list.entries[list.next++];
        Component* c = e.component;
        if (e.seq > m_phaseSeq) continue; // woke after this phase began
        // A base-class hook sets its bit when first called, so a type that doesn't override this
        // hook costs one call and is then dropped.
        if (!c || !c->m_inLive || (c->m_phaseFlags & bit) || !c->isActiveAndEnabled()) {
            list.stale = true;
            continue;
        }
        if (HookTimer timer = g_hookTimer) {
            // The hook may free the component: its class is taken first.
            const std::type_info& type = typeid(*c);
            const auto start = std::chrono::steady_clock::now();
            CallHook(c, hook);
            timer(type, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        } else {
            CallHook(c, hook);
        }
        // The hook may have freed it (its entry is cleared then) or found it has no such hook.
        Component* after = list.entries[list.next - 1].component;
        if (!after || (after->m_phaseFlags & bit)) list.stale = true;
        // Done after the look at the entry just visited, as merging can change where that entry
        // stands.
        if (!list.joining.empty()) MergeJoining(list);
    }
    list.running = false;
}

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float realDelta) {
    // A negative delta counts as zero, so the clocks don't run backwards.
    if (realDelta < 0) realDelta = 0;
    m_inFrame = true;
    ++m_time.frameCount;
    m_time.realtime += realDelta;
    // After a 2 s hitch with a maximum of 0.1, realtime moves by 2 but game time by 0.1 at most at
    // normal scale.
    float unscaled = std::min(realDelta, m_settings.maximumDeltaTime);
    m_time.unscaledDeltaTime = unscaled;
    m_time.unscaledTime += unscaled;
    m_time.deltaTime = unscaled * m_time.timeScale;
    m_time.time += m_time.deltaTime;

    for (size_t si = 0; si < m_systems.size(); ++si) // hooks may create systems: index, never iterate
        m_systems[si]->BeginFrame();

    int steps = 0;
    const double fixed = m_settings.fixedDeltaTime;
    // Steps until fixed time has caught up; the rest carries over. With a step of 0.02, fixed time
    // at 1.00 and game time at 1.05, it steps to 1.02 and 1.04 and leaves 0.01. The small
    // tolerance stops a rounding error from putting off a step that is due.
    while (m_time.fixedTime + fixed <= m_time.time + 1e-7) {
        if (steps >= m_settings.maxPhysicsStepsPerFrame) {
            m_time.fixedTime = m_time.time; // drop the backlog instead of spiralling
            break;
        }
        m_time.fixedTime += fixed;
        FixedStep();
        ++steps;
    }

    RunPhase(m_updates, &Component::Update);
    // Frame waits, time waits and conditions are looked at here, after the Update hooks and before
    // LateUpdate, which thus sees what the routines did.
    ResumeRoutines(WaitKind::Frame);
    RunInvokes();
    for (size_t si = 0; si < m_systems.size(); ++si)
        m_systems[si]->AfterUpdate(m_time.deltaTime);

    RunPhase(m_lateUpdates, &Component::LateUpdate);
    for (size_t si = 0; si < m_systems.size(); ++si)
        m_systems[si]->EndFrame();
    ResumeRoutines(WaitKind::EndOfFrame);
    ProcessDestroys(false);
    // Must be cleared before the loads: UnloadScene asks CanActNow and would otherwise queue
    // itself again instead of unloading.
    m_inFrame = false;
    ProcessLoads();
}

void Engine::FixedStep() {
    // While set, Time::time and Time::deltaTime answer with the fixed clock and the fixed step.
    m_time.inFixedStep = true;
    RunPhase(m_fixedUpdates, &Component::FixedUpdate);
    ResumeRoutines(WaitKind::FixedStep);
    for (size_t si = 0; si < m_systems.size(); ++si)
        m_systems[si]->Simulate(m_settings.fixedDeltaTime);
    // Raised after the routines have been looked at; the FixedStep wait relies on that order.
    ++m_physicsSteps;
    m_time.inFixedStep = false;
}

void Engine::Run(float seconds, float frameDelta) {
    if (frameDelta <= 0) return;
    // Rounded to the nearest whole frame: 1 s at 0.3 gives 3 frames, or 0.9 s of frame time.
    long frames = std::lround(static_cast<double>(seconds) / frameDelta);
    for (long i = 0; i < frames; ++i)
        Frame(frameDelta);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    // An invalid routine or a null owner gives an empty handle without a message; an inactive
    // object gives one and logs an error.
    if (!routine.valid() || !owner) return {};
    if (!owner->sceneObject() || !owner->sceneObject()->activeInHierarchy()) {
        Log::Error("A routine can't start on the inactive object '" +
                   (owner->sceneObject() ? owner->sceneObject()->name() : std::string("?")) + "'.");
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = ++m_nextRoutine;
    e->owner = owner;
    e->object = owner->sceneObject();
    e->life = owner->life();
    e->handle = routine.Release();
    // The entry has its own allocation, so this pointer holds even if the routine starts others
    // while it runs and the list grows.
    RoutineEntry* raw = e.get();
    m_routines.push_back(std::move(e));
    // Runs to the first wait before returning, so a routine without waits has finished when the
    // caller gets its handle.
    ResumeOne(*raw);
    return {raw->id};
}

// Runs a routine to its next wait, its end or an exception, then stores what it waits for or
// destroys it. An exception ends just this routine and is logged.
void Engine::ResumeOne(RoutineEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    auto& promise = e.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            Log::Exception(ex.what());
        } catch (...) {
            Log::Exception("Unknown exception in a routine");
        }
        e.done = true;
    } else if (e.handle.done()) {
        e.done = true;
    } else {
        // Taken out of the coroutine's promise, so the engine can test the wait without touching
        // the coroutine.
        e.wait = std::move(promise.wait);
        promise.wait = {};
        e.suspendFrame = m_time.frameCount;
        // Steps begun so far: a wait from inside a step is for the following one, a wait from outside
        // any step is for the next one.
        e.suspendStep = m_physicsSteps + (m_time.inFixedStep ? 1 : 0);
        if (e.wait.kind == WaitKind::Seconds)
            e.deadline = m_time.time + e.wait.amount;
        else if (e.wait.kind == WaitKind::RealSeconds)
            e.deadline = m_time.realtime + e.wait.amount;
    }
    // A routine stopped from inside its own run was just flagged, because its frame was executing;
    // it is destroyed here, now that it has suspended.
    if (e.done || e.stopped) {
        e.done = true;
        if (e.handle) e.handle.destroy();
        e.handle = {};
    }
}

// Resumes the routines whose wait is over at this point of the frame. The count is taken first: a
// routine started by another has already had its first run and isn't looked at until the next
// pass.
void Engine::ResumeRoutines(WaitKind phase) {
    size_t n = m_routines.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *m_routines[i];
        if (e.done || e.running) continue;
        if (e.stopped || !IsAlive(e.life)) {
            e.done = true;
            if (e.handle) e.handle.destroy();
            e.handle = {};
            any = true;
            continue;
        }
        bool ready = false;
        switch (e.wait.kind) {
        case WaitKind::Frame:
            // Strictly later, so a routine that began waiting in this frame's Update isn't resumed
            // until the next frame.
            ready = phase == WaitKind::Frame && m_time.frameCount > e.suspendFrame;
            break;
        case WaitKind::FixedStep:
            // With 7 steps done, a wait from outside a step stores 7 and is ready in the next
            // step, which still reads 7 here. A wait from inside that step stores 8 and must sit
            // out until the one after.
            ready = phase == WaitKind::FixedStep && m_physicsSteps >= e.suspendStep;
            break;
        case WaitKind::Seconds:
            // A wait of zero seconds has reached its deadline at once, so it also needs a new
            // frame and acts like a one-frame wait.
            ready = phase == WaitKind::Frame && m_time.time >= e.deadline &&
                    (e.wait.amount > 0 || m_time.frameCount > e.suspendFrame);
            break;
        case WaitKind::RealSeconds:
            ready = phase == WaitKind::Frame && m_time.realtime >= e.deadline &&
                    (e.wait.amount > 0 || m_time.frameCount > e.suspendFrame);
            break;
        case WaitKind::Until:
            ready = phase == WaitKind::Frame && e.wait.until && e.wait.until();
            break;
        case WaitKind::EndOfFrame:
            ready = phase == WaitKind::EndOfFrame;
            break;
        case WaitKind::Routine:
            // Not tied to a phase: the first pass that finds the other routine over resumes this
            // one. A handle already swept from the list counts as over.
            ready = !IsRoutineRunning({e.wait.routine});
            break;
        case WaitKind::None:
            ready = true;
            break;
        }
        if (!ready) continue;
        ResumeOne(*m_routines[i]);
        if (m_routines[i]->done) any = true;
    }
    if (any) {
        // Swept after the walk so the indices hold. Entries still running are kept, since a pass
        // nested inside one must not free it.
        m_routines.erase(
            std::remove_if(m_routines.begin(), m_routines.end(),
                           [](const std::unique_ptr<RoutineEntry>& r) { return r->done && !r->running; }),
            m_routines.end());
    }
}

// A suspended routine is destroyed at once, a running one when it suspends. The entry itself stays
// in the list for ResumeRoutines to sweep, as this may be called from inside that walk.
void Engine::StopRoutine(RoutineHandle h) {
    for (auto& e : m_routines) {
        if (e->id != h.id || e->done) continue;
        e->stopped = true;
        if (!e->running) {
            if (e->handle) e->handle.destroy();
            e->handle = {};
            e->done = true;
        }
    }
}

// Like StopRoutine, for the routines this component started.
void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& e : m_routines) {
        if (e->owner != owner || e->done) continue;
        e->stopped = true;
        if (!e->running) {
            if (e->handle) e->handle.destroy();
            e->handle = {};
            e->done = true;
        }
    }
}

void Engine::StopRoutinesOf(const SceneObject* object) {
    for (auto& e : m_routines) {
        // The object is compared first: a deactivation asks this of every object it switches off.
        if (e->object != object || e->done || !IsAlive(e->life)) continue;
        e->stopped = true;
        if (!e->running) {
            if (e->handle) e->handle.destroy();
            e->handle = {};
            e->done = true;
        }
    }
}

bool Engine::IsRoutineRunning(RoutineHandle h) const {
    for (auto& e : m_routines)
        if (e->id == h.id) return !e->done && !e->stopped;
    return false;
}

size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto& e : m_routines)
        n += !e->done && !e->stopped;
    return n;
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddInvoke(Component* owner, const std::string& name, float delay, float rate,
                       std::function<void()> fn) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->life = owner->life();
    e->name = name;
    e->fn = std::move(fn);
    // A negative delay counts as zero. The call still waits for the next RunInvokes, even when
    // nothing is left to wait for.
    e->due = m_time.time + std::max(0.0f, delay);
    e->rate = rate;
    m_invokes.push_back(std::move(e));
}

// A null name matches them all. Entries are flagged, not erased, because a delayed call may cancel
// others while RunInvokes walks the list.
void Engine::CancelInvoke(const Component* owner, const std::string* name) {
    for (auto& e : m_invokes)
        if (e->owner == owner && (!name || e->name == *name)) e->cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string& name) const {
    for (auto& e : m_invokes)
        if (!e->cancelled && e->owner == owner && e->name == name && IsAlive(e->life)) return true;
    return false;
}

void Engine::RunInvokes() {
    // Calls added by the calls below lie past this count and wait for the next frame.
    size_t n = m_invokes.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry* e = m_invokes[i].get();
        if (e->cancelled) continue;
        if (!IsAlive(e->life) || e->owner->IsDestroying()) {
            e->cancelled = true;
            continue;
        }
        if (m_time.time < e->due) continue;
        // Counted from the last due time, not from now, so late frames don't stretch the interval.
        // Due at 1.0 with a rate of 0.5, at time 2.2 it runs once and becomes due at 1.5, then
        // catches up one call per frame.
        if (e->rate > 0)
            e->due += std::max(e->rate, 0.001f);
        else
            e->cancelled = true;
        // The entry is already rescheduled or flagged at this point, so the call can cancel its
        // own repeats or invoke the same name anew.
        if (e->fn) {
            auto fn = e->fn;
            try {
                fn();
            } catch (const std::exception& ex) {
                Log::Exception(ex.what());
            }
        } else if (!e->owner->CallHandler(e->name)) {
            Log::Error("No handler named '" + e->name + "' on '" + e->owner->name() +
                       "' for a delayed call.");
        }
    }
    m_invokes.erase(std::remove_if(m_invokes.begin(), m_invokes.end(),
                                   [](const std::unique_ptr<InvokeEntry>& e) { return e->cancelled; }),
                    m_invokes.end());
}

// ---------------------------------------------------------------- templates

void Engine::RegisterTemplate(const std::string& name, Template::Builder builder) {
    // Registering a name again replaces its builder.
    TemplateRegistry()[name] = std::move(builder);
}

bool Engine::HasTemplate(const std::string& name) {
    return TemplateRegistry().count(name) > 0;
}

// Makes the engine's Template for a registered name on first request and hands out the same one
// later. An unregistered name gives null and isn't remembered, so it can be registered and found
// afterwards.
Template* Engine::FindTemplate(const std::string& name) {
    auto it = m_templates.find(name);
    if (it != m_templates.end()) return it->second.get();
    auto reg = TemplateRegistry().find(name);
    if (reg == TemplateRegistry().end()) return nullptr;
    auto t = std::make_unique<Template>(name, reg->second);
    Template* raw = t.get();
    m_templates.emplace(name, std::move(t));
    return raw;
}

SceneObject* Template::Prototype() {
    // The life token shows whether the prototype has been destroyed since; if so it is built
    // again.
    if (m_prototype && IsAlive(m_prototypeLife)) return m_prototype;
    return Engine::Get().BuildPrototype(*this);
}

SceneObject* Engine::BuildPrototype(Template& t) {
    // Saved and put back, so a prototype asked for in the middle of a scene's build doesn't divert
    // the rest of that scene.
    int saved = m_buildingScene;
    m_buildingScene = kPrototypeScene;
    SceneObject* root = CreateObject(t.m_name);
    root->m_constructing = true;
    t.Build(*root);
    root->m_constructing = false;
    m_buildingScene = saved;
    t.m_prototype = root;
    t.m_prototypeLife = root->life();
    return root;
}

// Runs the template's builder on a fresh root. An unknown name logs an error and returns null,
// while an exception from the builder destroys the half-built root at once and goes on to the
// caller.
SceneObject* Engine::Instantiate(const std::string& templateName, const Vector3& position,
                                 const Quaternion& rotation, SceneObject* parent) {
    Template* t = FindTemplate(templateName);
    if (!t) {
        Log::Error("Template '" + templateName + "' is not registered.");
        return nullptr;
    }
    SceneObject* root = CreateObject(templateName + "(Clone)", parent);
    root->m_constructing = true;
    root->RefreshActive(false);
    try {
        t->Build(*root);
    } catch (...) {
        root->m_constructing = false;
        DestroyImmediate(root);
        throw;
    }
    // Placed before the last refresh of the active state, so hooks run by that refresh see the
    // final position and rotation.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    root->m_constructing = false;
    root->RefreshActive(false);
    return root;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, std::function<void()> builder) {
    SceneRegistry()[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) {
    return SceneRegistry().count(name) > 0;
}

// Loads before returning when nothing is on the stack. From a frame, a hook or a builder it is
// queued and done after the frame, as the load may destroy the caller.
void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (CanActNow()) {
        DoLoad(name, mode);
        return;
    }
    auto p = std::make_unique<PendingLoad>();
    p->name = name;
    p->mode = mode;
    m_loads.push_back(std::move(p));
}

// Queued in every case, so the caller has the operation in hand before any of the loading happens.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto p = std::make_unique<PendingLoad>();
    p->name = name;
    p->mode = mode;
    p->op = std::make_shared<AsyncOperation>();
    auto op = p->op;
    m_loads.push_back(std::move(p));
    return op;
}

void Engine::UnloadScene(const std::string& nameRef) {
    const std::string name = nameRef;
    if (!CanActNow()) {
        auto p = std::make_unique<PendingLoad>();
        p->name = name;
        p->unload = true;
        m_loads.push_back(std::move(p));
        return;
    }
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const Scene& s) { return s.name == name; });
    if (it == m_scenes.end()) return;
    // A copy, needed for the event after the scene has left the list.
    Scene s = *it;
    std::vector<SceneObject*> roots;
    for (auto& o : m_objects)
        if (o->m_scene == s.handle && !o->m_parent) roots.push_back(o.get());
    for (auto* r : roots)
        MarkDestroying(r);
    for (auto* r : roots)
        DestroyNow(r);
    // Looked up again, because hooks run by the destruction may have changed the list since the
    // first search.
    m_scenes.erase(std::find(m_scenes.begin(), m_scenes.end(), s));
    // The first scene left becomes active, or none, written as zero.
    if (m_activeScene == s.handle) m_activeScene = m_scenes.empty() ? 0 : m_scenes.front().handle;
    sceneUnloaded.Invoke(s);
}

void Engine::ProcessLoads() {
    if (m_loads.empty()) return;
    // Asynchronous loads make progress over a few frames; the load itself happens between frames.
    std::deque<std::unique_ptr<PendingLoad>> keep;
    // Taken out first, so that requests made by builders and hooks during this pass collect in
    // m_loads and are put behind the kept ones at the end.
    auto loads = std::move(m_loads);
    m_loads.clear();
    for (auto& p : loads) {
        if (p->unload) {
            UnloadScene(p->name);
            continue;
        }
        if (p->op) {
            // From 0 the progress reads 0.3, 0.6 and 0.9 after three passes, and the fourth does
            // the load. It stays at 0.9 for as long as allowSceneActivation is false.
            if (p->op->progress < 0.9f) {
                p->op->progress = std::min(0.9f, p->op->progress + 0.3f);
                keep.push_back(std::move(p));
                continue;
            }
            if (!p->op->allowSceneActivation) {
                keep.push_back(std::move(p));
                continue;
            }
            DoLoad(p->name, p->mode);
            // Set once the scene is in place, and before the event, so its listeners see a
            // finished operation.
            p->op->progress = 1.0f;
            p->op->isDone = true;
            p->op->completed.Invoke(p->op.get());
            continue;
        }
        DoLoad(p->name, p->mode);
    }
    for (auto& p : m_loads)
        keep.push_back(std::move(p));
    m_loads = std::move(keep);
}

// Replaces or adds a scene. The name is looked up before anything is torn down, so an unknown one
// logs an error and leaves the loaded scenes alone.
void Engine::DoLoad(const std::string& nameRef, LoadSceneMode mode) {
    const std::string name = nameRef; // the caller's text may live in an object this load destroys
    auto reg = SceneRegistry().find(name);
    if (reg == SceneRegistry().end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered.");
        return;
    }
    if (mode == LoadSceneMode::Single) {
        for (size_t si = 0; si < m_systems.size(); ++si)
            m_systems[si]->OnSceneUnloading();
        std::vector<SceneObject*> roots;
        for (auto& o : m_objects)
            if (o->m_scene > 0 && !o->m_parent) roots.push_back(o.get());
        // The old roots are all marked before the first is freed, so disable hooks can still reach
        // objects in the other trees.
        for (auto* r : roots)
            MarkDestroying(r);
        for (auto* r : roots)
            DestroyNow(r);
        // The list is emptied before the events go out, so a listener finds the old scenes already
        // gone.
        std::vector<Scene> old = m_scenes;
        m_scenes.clear();
        for (auto& s : old)
            sceneUnloaded.Invoke(s);
    }
    // A new handle per load, so the same name loaded twice gives two scenes that can be told
    // apart.
    Scene scene{m_nextSceneHandle++, name};
    m_scenes.push_back(scene);
    if (mode == LoadSceneMode::Single) {
        m_activeScene = scene.handle;
        m_time.levelLoadTime = m_time.time;
    }
    int saved = m_buildingScene;
    // Sends the builder's objects into the new scene, even in an additive load, where another
    // scene stays active.
    m_buildingScene = scene.handle;
    std::optional<std::string> buildError;
    try {
        reg->second();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
        // What was built before the exception stays. sceneBuildFailed is raised, and sceneLoaded
        // follows as it does after a good build.
        buildError = e.what();
    }
    m_buildingScene = saved;
    if (buildError) sceneBuildFailed.Invoke(scene, *buildError);
    sceneLoaded.Invoke(scene, mode);
}

Scene Engine::activeScene() const {
    for (auto& s : m_scenes)
        if (s.handle == m_activeScene) return s;
    return {};
}

std::vector<Scene> Engine::loadedScenes() const {
    return m_scenes;
}

bool Engine::IsSceneLoaded(const std::string& name) const {
    return std::any_of(m_scenes.begin(), m_scenes.end(), [&](const Scene& s) { return s.name == name; });
}

// ---------------------------------------------------------------- time facade

float Time::time() {
    auto& t = Engine::Get().time();
    // Code shared by Update and FixedUpdate can use the same call: inside a fixed step it gets
    // that step's time, which may lie behind the frame's.
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
    auto& e = Engine::Get();
    return e.time().inFixedStep ? e.settings().fixedDeltaTime : e.time().deltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Get().settings().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(Engine::Get().time().fixedTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().time().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return Engine::Get().time().unscaledDeltaTime;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Get().time().realtime);
}
float Time::timeSinceLevelLoad() {
    auto& t = Engine::Get().time();
    // Game time, restarted by a single load and not by an additive one.
    return static_cast<float>(t.time - t.levelLoadTime);
}
float Time::timeScale() {
    return Engine::Get().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become zero, which stops game time while the unscaled clocks run on.
    Engine::Get().mutableTime().timeScale = std::max(0.0f, scale);
}
int Time::frameCount() {
    return Engine::Get().time().frameCount;
}
bool Time::inFixedTimeStep() {
    return Engine::Get().time().inFixedStep;
}
float Time::maximumDeltaTime() {
    return Engine::Get().settings().maximumDeltaTime;
}

} // namespace sky
