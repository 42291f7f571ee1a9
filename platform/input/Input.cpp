/*
 * Turns injected events into input state that changes once per frame. Injection appends to queues
 * per finger, mouse button and key, and Refresh takes events from them. Readers of touches,
 * positions, held states and edges refresh first, so it doesn't matter whether BeginFrame or a
 * reader comes first in a frame. Edges are stored as frame numbers and compared with the refreshed
 * frame, so nothing has to clear them.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <stdexcept>

namespace sky {

namespace {
InputSystem& Sys() {
    return Engine::Get().System<InputSystem>();
}
} // namespace

int InputSystem::FrameNow() const {
    return Engine::Get().time().frameCount;
}

// Applies at most one change. With a press and a release queued before frame 10, held turns true
// in frame 10 and false in frame 11, so each edge gets its own frame.
void InputSystem::Switch::Apply(int frame) {
    if (queue.empty()) return;
    bool down = queue.front();
    queue.pop_front();
    if (down == held) return;
    held = down;
    (down ? downFrame : upFrame) = frame;
}

bool InputSystem::Down(const Switch& s) {
    Refresh();
    return s.downFrame == m_refreshedFrame;
}

bool InputSystem::Up(const Switch& s) {
    Refresh();
    return s.upFrame == m_refreshedFrame;
}

void InputSystem::Refresh() {
    int frame = FrameNow();
    // A second call in the same frame stops here, so events injected after the first refresh wait
    // for the next frame.
    if (frame == m_refreshedFrame) return;
    m_refreshedFrame = frame;
    float dt = Engine::Get().time().unscaledDeltaTime;

    // Touches that ended last frame are gone now.
    std::erase_if(m_touches, [&](const Touch& t) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return false;
        // Freeing the finger before the loops below lets a queued Down start a new touch in this
        // same frame. Down, Up, Down queued before frame 10 give Began in 10, Ended in 11 and
        // Began again in 12.
        m_fingers[t.fingerId].active = false;
        return true;
    });
    for (auto& t : m_touches) {
        auto& f = m_fingers[t.fingerId];
        t.deltaPosition = Vector2(0.0f);
        t.deltaTime = dt;
        bool moved = false;
        while (!f.queue.empty() && f.queue.front().kind == EventKind::Move) {
            moved = true;
            // Sums the steps, and must run before position is overwritten: from x = 0, moves to 3
            // and 5 give 3, then 2 + 3 = 5.
            t.deltaPosition = f.queue.front().position - t.position + t.deltaPosition;
            t.position = f.queue.front().position;
            f.queue.pop_front();
        }
        // An Up or Cancel behind these moves stays queued for the next frame, so the last movement
        // is reported before the touch ends.
        if (moved) {
            t.phase = TouchPhase::Moved;
        } else if (!f.queue.empty() && f.queue.front().kind != EventKind::Down) {
            t.phase = f.queue.front().kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            f.queue.pop_front();
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }
    // Runs after the loop over existing touches, so a new touch keeps Began for its whole first
    // frame and its queued moves wait. Fingers starting in the same frame are appended in
    // ascending id order, as the map is sorted.
    for (auto& [id, f] : m_fingers) {
        if (f.active || f.queue.empty() || f.queue.front().kind != EventKind::Down) continue;
        f.active = true;
        Touch t;
        t.fingerId = id;
        t.position = f.queue.front().position;
        t.deltaTime = dt;
        t.phase = TouchPhase::Began;
        f.queue.pop_front();
        m_touches.push_back(t);
    }
    // A finger with no touch and no events is up, so dropping it loses nothing. This also clears
    // entries that QueueTouch created for refused events.
    std::erase_if(m_fingers, [](const auto& kv) { return !kv.second.active && kv.second.queue.empty(); });

    if (!m_mouseMoves.empty()) {
        m_mousePosition = m_mouseMoves.back();
        m_mouseMoves.clear();
    }
    for (auto& b : m_mouse)
        b.Apply(frame);
    for (auto& [key, s] : m_keys)
        s.Apply(frame);
}

// Checks an event against the state after everything already queued, not the touch visible now.
// Down followed by Up within one frame is therefore accepted, while a second Down is logged and
// dropped.
void InputSystem::QueueTouch(int fingerId, EventKind kind, const Vector2& position) {
    auto& f = m_fingers[fingerId];
    bool wantDown = kind == EventKind::Down;
    if (wantDown == f.downAfterQueue && kind != EventKind::Move) {
        Log::ErrorFormat("Touch {0} is {1} down", fingerId, wantDown ? "already" : "not");
        return;
    }
    if (kind == EventKind::Move && !f.downAfterQueue) {
        Log::ErrorFormat("Touch {0} is not down", fingerId);
        return;
    }
    if (kind != EventKind::Move) f.downAfterQueue = wantDown;
    f.queue.push_back({kind, position});
}

InputSystem::Switch& InputSystem::MouseButton(int button) {
    if (button < 0 || button > 2)
        throw std::out_of_range("Invalid mouse button index " + std::to_string(button));
    return m_mouse[button];
}

// ---------------------------------------------------------------- facade

int Input::touchCount() {
    return static_cast<int>(Sys().touches().size());
}

Touch Input::GetTouch(int index) {
    auto& list = Sys().touches();
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("Touch index " + std::to_string(index) + " is out of bounds");
    return list[index];
}

const std::vector<Touch>& Input::touches() {
    return Sys().touches();
}

bool Input::mousePresent() {
    return Sys().m_mousePresent;
}

Vector3 Input::mousePosition() {
    auto& s = Sys();
    s.Refresh();
    return Vector3(s.m_mousePosition, 0.0f);
}

bool Input::GetMouseButton(int button) {
    auto& s = Sys();
    s.Refresh();
    return s.MouseButton(button).held;
}

bool Input::GetMouseButtonDown(int button) {
    auto& s = Sys();
    return s.Down(s.MouseButton(button));
}

bool Input::GetMouseButtonUp(int button) {
    auto& s = Sys();
    return s.Up(s.MouseButton(button));
}

bool Input::GetKey(KeyCode key) {
    auto& s = Sys();
    s.Refresh();
    auto it = s.m_keys.find(key);
    return it != s.m_keys.end() && it->second.held;
}

// Uses find so that asking about a key never injected adds no entry. The refresh inside Down
// leaves the iterator valid, since keys are not erased there.
bool Input::GetKeyDown(KeyCode key) {
    auto& s = Sys();
    auto it = s.m_keys.find(key);
    return it != s.m_keys.end() && s.Down(it->second);
}

bool Input::GetKeyUp(KeyCode key) {
    auto& s = Sys();
    auto it = s.m_keys.find(key);
    return it != s.m_keys.end() && s.Up(it->second);
}

void Input::InjectTouchDown(int fingerId, const Vector2& position) {
    Sys().QueueTouch(fingerId, InputSystem::EventKind::Down, position);
}

void Input::InjectTouchMove(int fingerId, const Vector2& position) {
    Sys().QueueTouch(fingerId, InputSystem::EventKind::Move, position);
}

// The empty position is not read: an ended touch keeps its last one.
void Input::InjectTouchUp(int fingerId) {
    Sys().QueueTouch(fingerId, InputSystem::EventKind::Up, {});
}

void Input::InjectTouchCancel(int fingerId) {
    Sys().QueueTouch(fingerId, InputSystem::EventKind::Cancel, {});
}

void Input::InjectMousePosition(const Vector2& position) {
    auto& s = Sys();
    s.m_mousePresent = true;
    s.m_mouseMoves.push_back(position);
}

void Input::InjectMouseButton(int button, bool down) {
    auto& s = Sys();
    auto& b = s.MouseButton(button);
    // Set after the index check, so a call that throws leaves it alone, but before the comparison,
    // so an unchanged button still marks the mouse present.
    s.m_mousePresent = true;
    if (b.heldAfterQueue == down) return; // no change: nothing to queue
    b.heldAfterQueue = down;
    b.queue.push_back(down);
}

void Input::InjectKey(KeyCode key, bool down) {
    auto& b = Sys().m_keys[key];
    if (b.heldAfterQueue == down) return;
    b.heldAfterQueue = down;
    b.queue.push_back(down);
}

} // namespace sky
