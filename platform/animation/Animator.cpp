/*
 * Plays a controller's layered state machines and applies the result to the object's bones and
 * transform. AnimatorSystem calls Advance; each layer then takes its queued Play, moves its
 * clocks, fires events, takes transitions and calls its scripts, after which the pose is written,
 * root motion handed on and the IK hooks run. Bind throws away all run state and rebuilds it when
 * the controller or the enabled state changes. Scripts, events and hooks can cause that, or
 * destroy the animator, in mid-step, so a Guard is checked after each call-out and a false result
 * travels up to end the step.
 */
#include "platform/animation/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace sky {

namespace {

// Steps the enabled animators: frame and unscaled ones after the frame updates, physics ones in each step.
class AnimatorSystem final : public EngineSystem {
public:
    void Add(Animator* a) { m_list.push_back(a); }
    // Blanks the entry instead of erasing it, so the indices of a loop in progress stay valid; the
    // list is compacted once no run is active.
    void Remove(Animator* a) {
        for (auto& p : m_list)
            if (p == a) p = nullptr;
        m_dirty = true;
        if (m_running == 0) Compact();
    }
    void AfterUpdate(float dt) override {
        float unscaled = Engine::Get().time().unscaledDeltaTime;
        Run([&](Animator::UpdateMode m) { return m == Animator::UpdateMode::Frame ? dt : unscaled; }, false);
    }
    void Simulate(float dt) override {
        Run([&](Animator::UpdateMode) { return dt; }, true);
    }

private:
    template <class DeltaOf> void Run(DeltaOf&& deltaOf, bool physics) {
        // A count rather than a flag, so a nested run does not compact the list under the outer
        // one.
        ++m_running;
        // Animators enabled during the run wait for the next one.
        size_t n = m_list.size();
        for (size_t i = 0; i < n; ++i) {
            // Read through the list on each pass, because an animator enabled by a callback can
            // make the vector reallocate.
            Animator* a = m_list[i];
            // Each animator belongs to one of the two runs: physics ones to Simulate, the others
            // to AfterUpdate.
            if (!a || (a->updateMode == Animator::UpdateMode::Physics) != physics) continue;
            a->Advance(deltaOf(a->updateMode));
        }
        if (--m_running == 0 && m_dirty) Compact();
    }
    void Compact() {
        std::erase(m_list, nullptr);
        m_dirty = false;
    }
    std::vector<Animator*> m_list;
    int m_running = 0;
    bool m_dirty = false;
};

void ReportException(const char* where, const std::exception& e) {
    Log::Exception(fmt::format("{0}: {1}", where, e.what()));
}

} // namespace

// Tells whether a call-out left the animator alive and bound to the same controller run.
class Animator::Guard {
public:
    // Takes a share of the life record, which stays readable after the animator is gone, and notes
    // the generation that Bind will change.
    explicit Guard(Animator& a) : m_life(a.life()), m_generation(a.m_generation), m_animator(a) {}
    bool alive() const { return m_life->alive; }
    // Life is tested first, since the animator reference must not be read once the object is
    // destroyed.
    bool ok() const { return m_life->alive && m_animator.m_generation == m_generation; }

private:
    std::shared_ptr<ObjectLife> m_life;
    uint64_t m_generation;
    Animator& m_animator;
};

Animator::Animator(std::shared_ptr<AnimatorController> controller) : m_controller(std::move(controller)) {}

// Covers an animator destroyed while still enabled, whose pointer would otherwise stay in the
// system's list. Engine and system are looked up without creating them, as either may be gone by
// now.
Animator::~Animator() {
    if (m_enabledHere)
        if (auto* e = Engine::Current())
            if (auto* sys = e->FindSystem<AnimatorSystem>()) sys->Remove(this);
}

// ---------------------------------------------------------------- lifecycle and binding

void Animator::OnEnable() {
    // Set before Bind, which builds nothing while this is false.
    m_enabledHere = true;
    Engine::Get().System<AnimatorSystem>().Add(this);
    Bind();
}

void Animator::OnDisable() {
    m_enabledHere = false;
    if (auto* sys = Engine::Get().FindSystem<AnimatorSystem>()) sys->Remove(this);
    Bind(); // unbinds: a disabled animator starts over when enabled again
}

void Animator::OnDestroy() {
    RetireLayers();
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    Bind();
}

void Animator::Rebind() {
    Bind();
}

// During a step the script now running may belong to one of these layers, so they are parked in
// m_retired until the outermost Advance ends. Outside a step they are destroyed at once.
void Animator::RetireLayers() {
    if (m_stepDepth > 0)
        for (auto& l : m_layers)
            m_retired.push_back(std::move(l));
    m_layers.clear();
}

// Returns to the starting state: parameters go back to their defaults, layers to their default
// states, and the record of warnings is emptied. Without a controller, or while disabled, the
// animator stays unbound and holds no parameters or layers.
void Animator::Bind() {
    // Makes every Guard taken before this fail its ok test, which is what stops a step already in
    // progress.
    ++m_generation;
    m_bound = false;
    RetireLayers();
    m_params.clear();
    m_warned.clear();
    m_bones.clear();
    m_rootLocal = Vector3(0.0f);
    m_rootTurn = 0;
    m_deltaPosition = Vector3(0.0f);
    m_deltaRotation = Quat::Identity();
    m_lastDelta = 0;
    if (!m_controller || !m_enabledHere) return;

    for (auto& p : m_controller->parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its defaultBool says.
        v.b = p.type == AnimParamType::Bool && p.defaultBool;
        m_params.push_back(v);
    }
    for (auto& def : m_controller->layers()) {
        LayerRun l;
        l.current.state = def.defaultState;
        l.current.fresh = true;
        l.weight = def.defaultWeight;
        // One list of scripts per state, with the same index as the state. The factories are
        // called again at each Bind, and null results are left out.
        l.scripts.resize(def.states.size());
        for (size_t s = 0; s < def.states.size(); ++s)
            for (auto& make : def.states[s].scripts)
                if (auto script = make()) l.scripts[s].push_back(std::move(script));
        m_layers.push_back(std::move(l));
    }
    m_bound = true;
}

// ---------------------------------------------------------------- stepping

void Animator::Advance(float deltaTime) {
    if (!m_bound) return;
    Guard guard(*this);
    ++m_stepDepth;
    Step(deltaTime, guard);
    // If the animator died during the step, no member may be touched any more, not even the depth
    // counter.
    if (!guard.alive()) return;
    // Only the outermost step frees retired layers, since an inner one may have been started from
    // one of their scripts.
    if (--m_stepDepth == 0) m_retired.clear();
}

void Animator::Step(float deltaTime, Guard& guard) {
    float dt = deltaTime * speed;
    // Kept without the speed factor, so velocity() reports how fast the object really moves:
    // doubling speed doubles it.
    m_lastDelta = deltaTime;
    m_rootLocal = Vector3(0.0f);
    m_rootTurn = 0;
    // Root motion is added to this starting pose, not to wherever the object stands after the
    // callbacks, so applying it overwrites moves made by scripts during the step.
    m_stepPosition = transform().position();
    m_stepRotation = transform().rotation();
    for (int i = 0; i < static_cast<int>(m_layers.size()); ++i)
        if (!StepLayer(i, dt, guard)) return;
    // The layers add up motion in the object's own frame; the rotation at the start of the step
    // turns it into world space.
    m_deltaPosition = m_stepRotation * m_rootLocal;
    m_deltaRotation = Quat::AngleAxis(m_rootTurn, Vec3::up);
    // Bones are written before the hooks run, so root motion and IK receivers see this step's
    // pose.
    WritePose();
    if (!HandRootMotion(guard)) return;
    RunIKPass(guard);
}

// Runs one layer's step. False means that a call-out rebound or destroyed the animator, and the
// caller must return without touching the layers.
bool Animator::StepLayer(int index, float dt, Guard& guard) {
    if (!ApplyPending(index, guard)) return false;
    // A default state set by Bind gets its enter call here, in the first step. States started
    // later are marked as entered and announced by SwapIn.
    if (!m_layers[index].current.entered) {
        m_layers[index].current.entered = true;
        if (!CallScripts(index, m_layers[index].current, &StateScript::OnStateEnter, guard)) return false;
    }
    {
        // This reference is confined to a block without call-outs. After one, the layers may have
        // been replaced, which is why the rest of the method indexes them again.
        LayerRun& l = m_layers[index];
        float dCurrent = AdvancePlayback(index, l.current, dt);
        float dNext = 0;
        if (l.inTransition) {
            dNext = AdvancePlayback(index, l.next, dt);
            // Counts the absolute time, so a blend also completes while the animator plays
            // backwards; at speed 0 it stands still.
            l.elapsed += std::fabs(dt);
        }
        // Only the base layer moves the object. During a blend both states contribute by weight:
        // 0.1 seconds into a blend of 0.4, the outgoing one counts 0.75 and the incoming one 0.25.
        if (index == 0) {
            float w = TransitionWeight(l);
            AccumulateRootMotion(l.current, dCurrent, 1.0f - w);
            if (l.inTransition) AccumulateRootMotion(l.next, dNext, w);
        }
    }
    // Comes before the transitions, so events reached in this step still fire when the state is
    // left in the same step.
    if (!FireEvents(index, m_layers[index].current, guard)) return false;
    if (m_layers[index].inTransition && !FireEvents(index, m_layers[index].next, guard)) return false;

    if (const AnimTransition* t = FindTransition(index)) {
        AnimTransition taken = *t; // the controller may be swapped by the scripts it wakes
        // Uses up the triggers of the transition taken; triggers of other transitions stay set.
        // This happens before BeginState, so a script that sets the same trigger on entry does not
        // lose it.
        for (auto& c : taken.conditions)
            if (m_controller->parameters()[c.parameter].type == AnimParamType::Trigger)
                m_params[c.parameter].b = false;
        if (!BeginState(index, taken.destination, taken.offset, taken.duration, guard)) return false;
    }
    // A blend begun just above has an elapsed time of 0 and a positive duration, so it cannot
    // finish in the step that started it.
    if (m_layers[index].inTransition && m_layers[index].elapsed >= m_layers[index].duration)
        if (!FinishTransition(index, guard)) return false;

    if (!CallScripts(index, m_layers[index].current, &StateScript::OnStateUpdate, guard)) return false;
    if (m_layers[index].inTransition &&
        !CallScripts(index, m_layers[index].next, &StateScript::OnStateUpdate, guard))
        return false;
    return true;
}

// Carries out the request left by Play or CrossFade at the start of the layer's step.
bool Animator::ApplyPending(int index, Guard& guard) {
    LayerRun& l = m_layers[index];
    if (!l.pending.set) return true;
    // Copied and cleared before any script runs, so a Play called from one is kept for the next
    // step.
    Pending p = l.pending;
    l.pending = {};
    // During a blend, the state being blended in counts as the playing one.
    int playing = l.inTransition ? l.next.state : l.current.state;
    if (p.keepIfPlaying && p.state == playing) return true;
    if (p.duration > 0) return BeginState(index, p.state, p.time, p.duration, guard);
    // An immediate switch can end two states at once, the current one and one still blending in.
    // They are copied because both slots are overwritten before the exit calls.
    Playback outgoing = l.current, outgoingNext = l.next;
    bool hadNext = l.inTransition;
    // Previous and present time start equal, so the first event window opens at the start time.
    // The two flags make that window include its lower end and mark the enter call as taken care
    // of, since SwapIn makes it.
    l.current = Playback{p.state, p.time, p.time, true, true};
    l.next = {};
    l.inTransition = false;
    return SwapIn(index, l.current, &outgoing, hadNext ? &outgoingNext : nullptr, guard);
}

// Starts a state on a layer, as a blend when the duration is positive and otherwise as an
// immediate switch.
bool Animator::BeginState(int index, int state, float time, float duration, Guard& guard) {
    LayerRun& l = m_layers[index];
    Playback incoming{state, time, time, true, true};
    Playback dropped;
    bool interrupted = l.inTransition;
    // If A is blending into B when C starts, A is dropped and gets its exit call now, and B
    // carries on as the source with the full remaining weight.
    if (interrupted) {
        // The state being blended in becomes the source of the new blend.
        dropped = l.current;
        l.current = l.next;
        l.next = {};
        l.inTransition = false;
    }
    if (duration <= 0) {
        Playback outgoing = l.current;
        l.current = incoming;
        return SwapIn(index, incoming, &outgoing, interrupted ? &dropped : nullptr, guard);
    }
    l.next = incoming;
    l.inTransition = true;
    l.elapsed = 0;
    l.duration = duration;
    // The source of the blend keeps playing and hears of its exit in FinishTransition; only a
    // dropped state exits here.
    return SwapIn(index, incoming, interrupted ? &dropped : nullptr, nullptr, guard);
}

// Moves the incoming state to the current slot with its clock and flags untouched. Its entry was
// announced when the blend began, so only the exit call remains.
bool Animator::FinishTransition(int index, Guard& guard) {
    LayerRun& l = m_layers[index];
    Playback outgoing = l.current;
    l.current = l.next;
    l.next = {};
    l.inTransition = false;
    return CallScripts(index, outgoing, &StateScript::OnStateExit, guard);
}

// The incoming state hears of its entry before the outgoing ones of their exit, except when a state replaces
// itself: then its scripts see the exit first.
bool Animator::SwapIn(int index, const Playback& incoming, const Playback* out1, const Playback* out2,
                      Guard& guard) {
    bool self = (out1 && out1->state == incoming.state) || (out2 && out2->state == incoming.state);
    if (!self && !CallScripts(index, incoming, &StateScript::OnStateEnter, guard)) return false;
    if (out1 && !CallScripts(index, *out1, &StateScript::OnStateExit, guard)) return false;
    if (out2 && !CallScripts(index, *out2, &StateScript::OnStateExit, guard)) return false;
    if (self && !CallScripts(index, incoming, &StateScript::OnStateEnter, guard)) return false;
    return true;
}

// Calls one hook on each script of a state, in order. A state below 0 means the layer plays
// nothing, which counts as success.
bool Animator::CallScripts(int index, const Playback& p, ScriptHook hook, Guard& guard) {
    if (p.state < 0 || m_layers[index].scripts[p.state].empty()) return true;
    // Built once before the first call, so all scripts of the state see the same values even if
    // one of them changes a parameter.
    AnimStateInfo info = InfoOf(index, p);
    for (size_t k = 0; k < m_layers[index].scripts[p.state].size(); ++k) {
        StateScript* s = m_layers[index].scripts[p.state][k].get();
        // An exception is logged and the remaining scripts still run.
        try {
            (s->*hook)(*this, info, index);
        } catch (const std::exception& e) {
            ReportException("State script", e);
        }
        // Also reached after an exception, as the script may have rebound the animator before
        // throwing.
        if (!guard.ok()) return false;
    }
    return true;
}

// Moves a normalized clock on which 1 is one full pass: 0.1 seconds at speed 2 over a length of
// 0.5 adds 0.4. Loops are not wrapped, so 2.3 is 30% into the third pass. The result is the
// distance really moved, which stops at 0 when playing backwards, and root motion uses it.
float Animator::AdvancePlayback(int index, Playback& p, float dt) {
    if (p.state < 0) return 0;
    float delta = dt * StateSpeed(index, p.state) / MixOf(index, p.state).length;
    p.prev = p.time;
    p.time = std::max(0.0f, p.time + delta);
    return p.time - p.prev;
}

bool Animator::FireEvents(int index, Playback& p, Guard& guard) {
    // The first window after a start includes its lower end, so an event at the start time fires.
    // Later windows exclude it, since the step before already covered that instant.
    bool inclusive = p.fresh;
    p.fresh = false;
    // A clock that ran backwards fires nothing.
    if (p.state < 0 || p.time < p.prev) return true;
    Mix mix = MixOf(index, p.state);
    if (mix.count == 0) return true;
    // In a blend only the dominant clip fires events. The shared pointer keeps the clip, and the
    // events that due points to, alive if a handler swaps the controller.
    std::shared_ptr<const AnimationClip> clip = mix.clip[mix.Dominant()];
    if (clip->events.empty()) return true;

    const float len = clip->length;
    const float a = p.prev * len, b = p.time * len;
    auto inWindow = [&](float t) { return (inclusive ? t >= a : t > a) && t <= b; };
    std::vector<const AnimationEvent*> due;
    if (clip->isLooping) {
        // The window lies on the unwrapped time line. For a one-second clip going from 0.9 to 2.2,
        // cycles 0 to 2 are searched, and an event at 0.1 is due at 1.1 and 2.1.
        long first = static_cast<long>(std::floor(a / len)), last = static_cast<long>(std::floor(b / len));
        first = std::max(first, last - 64); // a huge step fires the recent cycles, not thousands
        for (long k = first; k <= last; ++k)
            for (auto& e : clip->events)
                if (inWindow(static_cast<float>(k) * len + e.time)) due.push_back(&e);
    } else {
        // The clock of a clip that does not loop runs on past its end, where the window matches no
        // event any more.
        for (auto& e : clip->events)
            if (inWindow(e.time)) due.push_back(&e);
    }
    for (auto* e : due) {
        bool received = false;
        try {
            received = sceneObject()->SendMessage(e->functionName, e->parameter);
        } catch (const std::exception& ex) {
            ReportException("Animation event", ex);
            // A handler that threw was there to receive the event, so the warning about a missing
            // receiver is skipped.
            received = true;
        }
        if (!guard.ok()) return false;
        if (!received)
            WarnOnce(fmt::format("Animation event '{0}' of clip '{1}' has no receiver on '{2}'",
                                 e->functionName, clip->name, sceneObject()->name()));
    }
    return true;
}

static bool ExitTimeReached(float prev, float time, float exitTime, bool loop) {
    if (loop && exitTime < 1) {
        if (time - std::floor(time) >= exitTime) return true;
        return std::floor(time - exitTime) > std::floor(prev - exitTime); // wrapped past it in one step
    }
    return time >= exitTime;
}

// Returns the first transition that holds, so list order is priority, and any-state transitions go
// before the state's own. The pointer leads into the controller.
const AnimTransition* Animator::FindTransition(int index) const {
    const LayerRun& l = m_layers[index];
    const AnimLayerDef& def = m_controller->layers()[index];
    // A transition without conditions always holds, so it waits for its exit time only, or is
    // taken at once if it has none.
    auto holds = [&](const AnimTransition& t) {
        for (auto& c : t.conditions)
            if (!Matches(c)) return false;
        return true;
    };
    int playing = l.inTransition ? l.next.state : l.current.state;
    // Without the test against the playing state, a condition that stays true would restart its
    // destination in every step.
    for (auto& t : def.anyStateTransitions)
        if ((t.canTransitionToSelf || t.destination != playing) && holds(t)) return &t;
    // A blend in progress can therefore be interrupted by any-state transitions only.
    if (l.inTransition || l.current.state < 0) return nullptr;
    Mix mix = MixOf(index, l.current.state);
    bool loop = mix.count > 0 && mix.clip[mix.Dominant()]->isLooping;
    for (auto& t : def.states[l.current.state].transitions) {
        if (t.hasExitTime && !ExitTimeReached(l.current.prev, l.current.time, t.exitTime, loop)) continue;
        if (holds(t)) return &t;
    }
    return nullptr;
}

float Animator::TransitionWeight(const LayerRun& l) const {
    if (!l.inTransition) return 0;
    return l.duration > 0 ? Mathf::Clamp01(l.elapsed / l.duration) : 1.0f;
}

// ---------------------------------------------------------------- motion, pose, hooks

Animator::Mix Animator::MixOf(int layer, int state) const {
    // Finds the clips a state plays, at most two, with their weights and common length. It is
    // worked out from the parameters at each call, so a changed blend parameter takes effect at
    // once.
    Mix m;
    const AnimStateDef& def = m_controller->layers()[layer].states[state];
    if (def.blendParameter >= 0) {
        float v = m_params[def.blendParameter].f;
        const auto& ch = def.blend;
        size_t hi = 0;
        // Stops at the first threshold above the value, which needs the children sorted by
        // ascending threshold. With thresholds 0, 2 and 6 and a value of 3, the last two are
        // blended: (3 - 2) / (6 - 2) gives weights 0.75 and 0.25.
        while (hi < ch.size() && ch[hi].threshold <= v)
            ++hi;
        // Below the first threshold, or at or above the last, the end clip plays alone.
        if (hi == 0 || hi == ch.size()) {
            m.clip[0] = m_controller->Resolve(ch[hi == 0 ? 0 : ch.size() - 1].clip);
            m.weight[0] = 1;
            m.count = 1;
        } else {
            const BlendChild& lo = ch[hi - 1];
            float span = ch[hi].threshold - lo.threshold;
            float w = span > 0 ? (v - lo.threshold) / span : 1.0f;
            m.clip[0] = m_controller->Resolve(lo.clip);
            m.clip[1] = m_controller->Resolve(ch[hi].clip);
            m.weight[0] = 1.0f - w;
            m.weight[1] = w;
            m.count = 2;
        }
    } else if (def.clip) {
        m.clip[0] = m_controller->Resolve(def.clip);
        m.weight[0] = 1;
        m.count = 1;
    }
    if (m.count > 0) {
        // The weighted average length lets both clips share one normalized clock and stay in
        // phase: lengths 1.0 and 0.6 at weights 0.75 and 0.25 give 0.9.
        m.length = 0;
        for (int k = 0; k < m.count; ++k)
            m.length += m.clip[k]->length * m.weight[k];
        // AdvancePlayback divides by this length, so it is kept above zero.
        m.length = std::max(m.length, 1e-4f);
    }
    return m;
}

float Animator::StateSpeed(int layer, int state) const {
    const AnimStateDef& def = m_controller->layers()[layer].states[state];
    return def.speed * (def.speedParameter >= 0 ? m_params[def.speedParameter].f : 1.0f);
}

void Animator::AccumulateRootMotion(const Playback& p, float normalizedDelta, float weight) {
    if (p.state < 0 || weight <= 0) return;
    Mix mix = MixOf(0, p.state);
    for (int k = 0; k < mix.count; ++k) {
        // Turns the normalized advance back into seconds of the clip's own time: half a pass of a
        // 2-second clip is 1 second, which at velocity 3 and full weight moves the object by 3.
        float seconds = normalizedDelta * mix.clip[k]->length * mix.weight[k] * weight;
        m_rootLocal += mix.clip[k]->velocity * seconds;
        m_rootTurn += mix.clip[k]->turnRate * seconds;
    }
}

// Applies the layers in order, each blended over what the bones hold by then. A later layer at
// weight 1 therefore replaces the bones it keys and leaves the others to the layers below.
void Animator::WritePose() {
    for (int i = 0; i < static_cast<int>(m_layers.size()); ++i) {
        const LayerRun& l = m_layers[i];
        float layerWeight = i == 0 ? 1.0f : l.weight;
        if (layerWeight <= 0) continue;
        m_pose.clear();
        float w = TransitionWeight(l);
        SamplePose(i, l.current, 1.0f - w);
        if (l.inTransition) SamplePose(i, l.next, w);
        for (auto& e : m_pose) {
            // Bones keyed by only part of the blend keep the rest of their own pose.
            float f = std::min(e.weight, 1.0f) * layerWeight;
            e.bone->SetLocalRotation(Quat::Slerp(e.bone->localRotation(), e.rotation, f));
            if (e.writesPosition)
                e.bone->SetLocalPosition(Vec3::Lerp(e.bone->localPosition(), e.position, f));
        }
    }
}

// Adds one state's clips to m_pose, which holds a single entry per bone. WritePose calls it for
// both states of a blend, so their shares meet in the same entries.
void Animator::SamplePose(int index, const Playback& p, float weight) {
    if (p.state < 0 || weight <= 0) return;
    Mix mix = MixOf(index, p.state);
    for (int k = 0; k < mix.count; ++k) {
        const AnimationClip& clip = *mix.clip[k];
        float w = mix.weight[k] * weight;
        if (clip.tracks.empty() || w <= 0) continue;
        // A loop uses the fraction of its clock; other clips hold their last pose from 1 onwards.
        float cycle = clip.isLooping ? p.time - std::floor(p.time) : std::min(p.time, 1.0f);
        float t = cycle * clip.length;
        for (auto& track : clip.tracks) {
            Transform* bone = FindBone(track.bone);
            if (!bone) {
                WarnOnce(fmt::format("Clip '{0}' keys bone '{1}', which '{2}' does not have", clip.name,
                                     track.bone, sceneObject()->name()));
                continue;
            }
            // Starts from the bone's present pose, because Sample writes nothing for a track
            // without keys.
            Vector3 pos = bone->localPosition();
            Quaternion rot = bone->localRotation();
            track.Sample(t, pos, rot);
            auto it = std::find_if(m_pose.begin(), m_pose.end(),
                                   [&](const PoseEntry& e) { return e.bone == bone; });
            if (it == m_pose.end()) {
                m_pose.push_back(PoseEntry{bone, pos, rot, w, track.writesPosition});
                continue;
            }
            // Keeps a running weighted average. If an entry holds 0.5 and 0.25 is added, f is 0.25
            // / 0.75, so the first pose keeps two thirds.
            float f = w / (it->weight + w);
            // The first clip that writes a position supplies it whole, since there is nothing
            // valid to blend with yet.
            if (track.writesPosition)
                it->position = it->writesPosition ? Vec3::Lerp(it->position, pos, f) : pos;
            it->writesPosition = it->writesPosition || track.writesPosition;
            it->rotation = Quat::Slerp(it->rotation, rot, f);
            it->weight += w;
        }
    }
}

// Gathers the receivers first and calls them afterwards, because a hook may add or remove
// components. Each is looked up and tested again just before its call, so one that an earlier hook
// destroyed or disabled is skipped. False means the guard failed.
template <class R, class Fn> bool Animator::ForEachReceiver(Guard& guard, Fn&& fn) {
    std::vector<Ref<Component>> found;
    for (auto& c : sceneObject()->components())
        if (!c->IsDestroying() && dynamic_cast<R*>(c.get())) found.emplace_back(c.get());
    for (auto& ref : found) {
        Component* c = ref.Get();
        if (!c || c->IsDestroying() || !c->enabled()) continue;
        try {
            fn(*dynamic_cast<R*>(c));
        } catch (const std::exception& e) {
            ReportException("Animator hook", e);
        }
        if (!guard.ok()) return false;
    }
    return true;
}

// A receiver takes over the movement entirely: once one has been called, even if it threw, the
// transform is left alone and applyRootMotion is not consulted.
bool Animator::HandRootMotion(Guard& guard) {
    bool handled = false;
    bool ok = ForEachReceiver<RootMotionReceiver>(guard, [&](RootMotionReceiver& r) {
        handled = true;
        r.OnRootMotion(*this);
    });
    if (!ok) return false;
    if (handled || !applyRootMotion) return true;
    // Skipped when there is no motion, as the write would also put the object back where it stood
    // at the start of the step.
    if (m_deltaPosition != Vector3(0.0f) || m_rootTurn != 0)
        transform().SetPositionAndRotation(rootPosition(), rootRotation());
    return true;
}

void Animator::RunIKPass(Guard& guard) {
    bool any = false;
    for (auto& def : m_controller->layers())
        any = any || def.ikPass;
    if (!any) return;
    // Weights return to 0 before each pass, so a hook must set them in every step to keep a goal
    // active; target positions and rotations are kept. If no layer has an IK pass, this is never
    // reached and the old weights remain.
    m_lookAt.weight = 0;
    for (auto& g : m_ik)
        g.positionWeight = g.rotationWeight = 0;
    m_hintWeight.fill(0);
    for (int i = 0; i < static_cast<int>(m_layers.size()); ++i) {
        if (!m_controller->layers()[i].ikPass) continue;
        if (!ForEachReceiver<IKReceiver>(guard, [&](IKReceiver& r) { r.OnIKPass(*this, i); })) return;
        if (!CallScripts(i, m_layers[i].current, &StateScript::OnStateIK, guard)) return;
        if (m_layers[i].inTransition && !CallScripts(i, m_layers[i].next, &StateScript::OnStateIK, guard))
            return;
    }
}

// World-space speed over the last step, or zero when no time passed.
Vector3 Animator::velocity() const {
    return m_lastDelta > 0 ? m_deltaPosition / m_lastDelta : Vector3(0.0f);
}

Vector3 Animator::rootPosition() const {
    return m_stepPosition + m_deltaPosition;
}

// The turn is multiplied on the right, so it is about the object's own up axis.
Quaternion Animator::rootRotation() const {
    return m_stepRotation * m_deltaRotation;
}

// ---------------------------------------------------------------- parameters

std::string Animator::Label(int hash, const std::string* name) const {
    return name ? "'" + *name + "'" : fmt::format("id {0}", hash);
}

// The insertion succeeds only for a new text, so each distinct warning is logged once until Bind
// empties the set. This keeps calls made every frame from flooding the log.
void Animator::WarnOnce(const std::string& text) const {
    if (m_warned.insert(text).second) Log::Warning(text);
}

static const char* TypeName(AnimParamType t) {
    switch (t) {
    case AnimParamType::Float:
        return "a float";
    case AnimParamType::Int:
        return "an integer";
    case AnimParamType::Bool:
        return "a bool";
    case AnimParamType::Trigger:
        return "a trigger";
    }
    return "?";
}

// Getters and setters all look their parameter up here. Null tells a setter to do nothing and a
// getter to return its default; while unbound, only writing warns. The pointer holds until the
// next Bind.
Animator::ParamValue* Animator::Param(int hash, const std::string* name, AnimParamType type,
                                      bool write) const {
    if (!m_bound) {
        if (write)
            WarnOnce(fmt::format("Animator on '{0}' plays no controller; parameter {1} was not set",
                                 sceneObject() ? sceneObject()->name() : std::string(), Label(hash, name)));
        return nullptr;
    }
    int idx = m_controller->FindParameter(hash);
    if (idx < 0) {
        WarnOnce(fmt::format("Animator on '{0}': parameter {1} does not exist", sceneObject()->name(),
                             Label(hash, name)));
        return nullptr;
    }
    AnimParamType actual = m_controller->parameters()[idx].type;
    // Types must match exactly, with one exception: a trigger may be read as a bool.
    if (actual != type && !(type == AnimParamType::Bool && !write && actual == AnimParamType::Trigger)) {
        WarnOnce(fmt::format("Animator on '{0}': parameter {1} is {2}, not {3}", sceneObject()->name(),
                             Label(hash, name), TypeName(actual), TypeName(type)));
        return nullptr;
    }
    return &m_params[idx];
}

bool Animator::Matches(const AnimCondition& c) const {
    const ParamValue& v = m_params[c.parameter];
    bool isFloat = m_controller->parameters()[c.parameter].type == AnimParamType::Float;
    switch (c.mode) {
    case ConditionMode::If:
        return v.b;
    case ConditionMode::IfNot:
        return !v.b;
    case ConditionMode::Greater:
        return isFloat ? v.f > c.threshold : static_cast<float>(v.i) > c.threshold;
    case ConditionMode::Less:
        return isFloat ? v.f < c.threshold : static_cast<float>(v.i) < c.threshold;
    case ConditionMode::Equals:
        // The equality modes read the integer field and cut the threshold to a whole number, so
        // 2.9 compares as 2.
        return v.i == static_cast<int>(c.threshold);
    case ConditionMode::NotEqual:
        return v.i != static_cast<int>(c.threshold);
    }
    return false;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (auto* p = Param(AnimatorHash(name), &name, AnimParamType::Float, true)) p->f = value;
}
void Animator::SetFloat(int id, float value) {
    if (auto* p = Param(id, nullptr, AnimParamType::Float, true)) p->f = value;
}

// The velocity stays with the parameter between calls, so smoothing carries on from one frame to
// the next. A damp time of 0 or less jumps to the target and clears it, so later damping starts
// from rest.
static void Damp(float& current, float& velocity, float target, float dampTime, float deltaTime) {
    if (dampTime <= 0) {
        current = target;
        velocity = 0;
        return;
    }
    current = Mathf::SmoothDamp(current, target, velocity, dampTime, deltaTime);
}

// Moves the value by one deltaTime's worth only, so the caller repeats it each frame until the
// target is reached.
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    if (auto* p = Param(AnimatorHash(name), &name, AnimParamType::Float, true))
        Damp(p->f, p->velocity, value, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (auto* p = Param(id, nullptr, AnimParamType::Float, true))
        Damp(p->f, p->velocity, value, dampTime, deltaTime);
}
float Animator::GetFloat(const std::string& name) const {
    auto* p = Param(AnimatorHash(name), &name, AnimParamType::Float, false);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const {
    auto* p = Param(id, nullptr, AnimParamType::Float, false);
    return p ? p->f : 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = Param(AnimatorHash(name), &name, AnimParamType::Bool, true)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = Param(id, nullptr, AnimParamType::Bool, true)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    auto* p = Param(AnimatorHash(name), &name, AnimParamType::Bool, false);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    auto* p = Param(id, nullptr, AnimParamType::Bool, false);
    return p && p->b;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* p = Param(AnimatorHash(name), &name, AnimParamType::Int, true)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = Param(id, nullptr, AnimParamType::Int, true)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    auto* p = Param(AnimatorHash(name), &name, AnimParamType::Int, false);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    auto* p = Param(id, nullptr, AnimParamType::Int, false);
    return p ? p->i : 0;
}
// Stays set until a transition uses it up, ResetTrigger clears it or Bind starts over.
void Animator::SetTrigger(const std::string& name) {
    if (auto* p = Param(AnimatorHash(name), &name, AnimParamType::Trigger, true)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (auto* p = Param(id, nullptr, AnimParamType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* p = Param(AnimatorHash(name), &name, AnimParamType::Trigger, true)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = Param(id, nullptr, AnimParamType::Trigger, true)) p->b = false;
}
// Asks the controller directly, so it works while unbound and never warns.
bool Animator::HasParameter(int id) const {
    return m_controller && m_controller->FindParameter(id) >= 0;
}

// ---------------------------------------------------------------- layers, playing, state queries

int Animator::layerCount() const {
    return m_controller ? static_cast<int>(m_controller->layers().size()) : 0;
}

int Animator::GetLayerIndex(const std::string& name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (m_controller->layers()[i].name == name) return i;
    return -1;
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? m_controller->layers()[layer].name : std::string();
}

// Silent while unbound, when queries simply return their defaults; a bad index on a bound animator
// is warned about.
bool Animator::ValidLayer(int layer) const {
    if (!m_bound) return false;
    if (layer >= 0 && layer < static_cast<int>(m_layers.size())) return true;
    WarnOnce(fmt::format("Animator on '{0}': invalid layer index {1}", sceneObject()->name(), layer));
    return false;
}

float Animator::GetLayerWeight(int layer) const {
    // An unbound animator has no layers of its own, so the weight the controller defines is
    // reported.
    if (!m_bound)
        return layer >= 0 && layer < layerCount() ? m_controller->layers()[layer].defaultWeight : 0.0f;
    return ValidLayer(layer) ? (layer == 0 ? 1.0f : m_layers[layer].weight) : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The base layer always plays at full weight, so a weight set for it is ignored.
    if (ValidLayer(layer) && layer > 0) m_layers[layer].weight = Mathf::Clamp01(weight);
}

// Only records the request, which the layer applies at the start of its next step; a second
// request before then replaces the first. A negative layer means the first layer that has the
// state.
void Animator::QueuePlay(int hash, int layer, float time, bool keepIfPlaying, float duration,
                         const std::string& label) {
    if (!m_bound) {
        WarnOnce(fmt::format("Animator on '{0}' plays no controller; state {1} was not played",
                             sceneObject() ? sceneObject()->name() : std::string(), label));
        return;
    }
    int found = -1, state = -1;
    if (layer < 0) {
        // The loop ends as soon as a layer matches, so state still holds the index found in that
        // layer.
        for (int i = 0; i < static_cast<int>(m_layers.size()) && found < 0; ++i)
            if ((state = m_controller->layers()[i].FindState(hash)) >= 0) found = i;
    } else if (ValidLayer(layer) && (state = m_controller->layers()[layer].FindState(hash)) >= 0) {
        found = layer;
    }
    if (found < 0) {
        Log::Warning(fmt::format("Animator on '{0}': no state {1}", sceneObject()->name(), label));
        return;
    }
    m_layers[found].pending = Pending{true, state, std::max(0.0f, time), keepIfPlaying, duration};
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    // A time that is not finite means: start from 0, but leave the state alone if it is playing
    // already.
    bool keep = !std::isfinite(normalizedTime);
    QueuePlay(AnimatorHash(state), layer, keep ? 0.0f : normalizedTime, keep, 0, "'" + state + "'");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    bool keep = !std::isfinite(normalizedTime);
    QueuePlay(stateHash, layer, keep ? 0.0f : normalizedTime, keep, 0, fmt::format("id {0}", stateHash));
}

// Restarts the state even if it is playing. The duration is in seconds of animator time, and 0
// makes ApplyPending switch at once.
void Animator::CrossFade(const std::string& state, float duration, int layer, float normalizedOffset) {
    QueuePlay(AnimatorHash(state), layer, normalizedOffset, false, std::max(0.0f, duration),
              "'" + state + "'");
}

void Animator::CrossFade(int stateHash, float duration, int layer, float normalizedOffset) {
    QueuePlay(stateHash, layer, normalizedOffset, false, std::max(0.0f, duration),
              fmt::format("id {0}", stateHash));
}

AnimStateInfo Animator::InfoOf(int layer, const Playback& p) const {
    AnimStateInfo info;
    if (p.state < 0) return info;
    const AnimStateDef& def = m_controller->layers()[layer].states[p.state];
    Mix mix = MixOf(layer, p.state);
    info.shortNameHash = def.nameHash;
    info.fullPathHash = def.fullPathHash;
    info.tagHash = def.tagHash;
    info.normalizedTime = p.time;
    info.speed = def.speed;
    info.speedMultiplier = def.speedParameter >= 0 ? m_params[def.speedParameter].f : 1.0f;
    float rate = std::fabs(info.speed * info.speedMultiplier);
    // The length as played: a 2-second clip at speed 0.5 takes 4 seconds. A state at speed 0 never
    // ends, and infinity also avoids the division by zero.
    info.length = rate > 0 ? mix.length / rate : Mathf::Infinity;
    info.loop = mix.count > 0 && mix.clip[mix.Dominant()]->isLooping;
    return info;
}

// Leaves out clips without weight, as when the blend value sits exactly on a threshold and the
// upper neighbour counts 0.
std::vector<AnimClipInfo> Animator::ClipsOf(int layer, const Playback& p) const {
    std::vector<AnimClipInfo> out;
    if (p.state < 0) return out;
    Mix mix = MixOf(layer, p.state);
    for (int k = 0; k < mix.count; ++k)
        if (mix.weight[k] > 0) out.push_back(AnimClipInfo{mix.clip[k], mix.weight[k]});
    return out;
}

AnimStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return ValidLayer(layer) ? InfoOf(layer, m_layers[layer].current) : AnimStateInfo{};
}

// Outside a transition the result is a default record, not the current state's.
AnimStateInfo Animator::GetNextStateInfo(int layer) const {
    return ValidLayer(layer) && m_layers[layer].inTransition ? InfoOf(layer, m_layers[layer].next)
                                                             : AnimStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer) && m_layers[layer].inTransition;
}

std::vector<AnimClipInfo> Animator::GetCurrentClipInfo(int layer) const {
    return ValidLayer(layer) ? ClipsOf(layer, m_layers[layer].current) : std::vector<AnimClipInfo>{};
}

std::vector<AnimClipInfo> Animator::GetNextClipInfo(int layer) const {
    return ValidLayer(layer) && m_layers[layer].inTransition ? ClipsOf(layer, m_layers[layer].next)
                                                             : std::vector<AnimClipInfo>{};
}

// ---------------------------------------------------------------- IK records

void Animator::SetLookAtPosition(const Vector3& position) {
    m_lookAt.position = position;
}

// RunIKPass clears the overall weight before the hooks run, so a value set elsewhere is lost by
// then; the other four stay until they are replaced.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    m_lookAt.weight = Mathf::Clamp01(weight);
    m_lookAt.bodyWeight = Mathf::Clamp01(bodyWeight);
    m_lookAt.headWeight = Mathf::Clamp01(headWeight);
    m_lookAt.eyesWeight = Mathf::Clamp01(eyesWeight);
    m_lookAt.clampWeight = Mathf::Clamp01(clampWeight);
}

// Only recorded here. The position persists between steps but has no weight unless the hook sets
// one in the same pass.
void Animator::SetIKPosition(IKGoal goal, const Vector3& position) {
    m_ik[static_cast<size_t>(goal)].position = position;
}
void Animator::SetIKRotation(IKGoal goal, const Quaternion& rotation) {
    m_ik[static_cast<size_t>(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(IKGoal goal, float weight) {
    m_ik[static_cast<size_t>(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(IKGoal goal, float weight) {
    m_ik[static_cast<size_t>(goal)].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(IKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].position;
}
Quaternion Animator::GetIKRotation(IKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].rotation;
}
float Animator::GetIKPositionWeight(IKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(IKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].rotationWeight;
}
void Animator::SetIKHintPosition(IKHint hint, const Vector3& position) {
    m_hintPosition[static_cast<size_t>(hint)] = position;
}
void Animator::SetIKHintPositionWeight(IKHint hint, float weight) {
    m_hintWeight[static_cast<size_t>(hint)] = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKHintPosition(IKHint hint) const {
    return m_hintPosition[static_cast<size_t>(hint)];
}
float Animator::GetIKHintPositionWeight(IKHint hint) const {
    return m_hintWeight[static_cast<size_t>(hint)];
}

// ---------------------------------------------------------------- bones

Transform* Animator::FindBone(const std::string& name) const {
    SceneObject* self = sceneObject();
    if (!self || name.empty()) return nullptr;
    auto it = m_bones.find(name);
    if (it != m_bones.end()) {
        SceneObject* o = it->second.Get();
        // A cached bone is used only if it still exists and still hangs below this object, since
        // bones can be destroyed or moved to another parent; otherwise the search runs again.
        if (o && o != self && o->transform().IsChildOf(&self->transform())) return &o->transform();
    }
    // A failed search is not cached, so a bone attached later is found.
    SceneObject* found = self->FindDeep(name);
    if (!found) return nullptr;
    m_bones[name] = Ref<SceneObject>(found);
    return &found->transform();
}

// Null without an avatar, and also when the avatar's name for the bone is empty or not found below
// this object.
Transform* Animator::GetBoneTransform(HumanBone bone) const {
    return m_avatar ? FindBone(m_avatar->BoneName(bone)) : nullptr;
}

} // namespace sky
