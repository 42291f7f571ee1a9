#pragma once
// Device input read per frame: touches, the mouse and keys (the device back key is Escape). Headless, so
// every change comes from the injection calls (tests, the autoplay driver) and takes effect at the start
// of the next frame. A press and a release queued before one frame show in two frames, so a quick tap is
// never lost; moves queued for one frame merge into one.

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <deque>
#include <map>
#include <vector>

namespace sky {

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadMinus,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Touches of this frame, in the order their fingers went down.
    static int touchCount();
    // Throws std::out_of_range for an index outside [0, touchCount).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The mouse counts as present once anything was injected for it.
    static bool mousePresent();
    static Vector3 mousePosition();
    // Buttons 0 (left), 1 (right), 2 (middle); another index throws std::out_of_range.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Injection. A finger that is already down (or not down) when these are applied is refused with an
    // error log, so a bad script can't make a touch appear twice or end one that never began.
    static void InjectTouchDown(int fingerId, const Vector2& position);
    static void InjectTouchMove(int fingerId, const Vector2& position);
    static void InjectTouchUp(int fingerId);
    static void InjectTouchCancel(int fingerId);
    static void InjectMousePosition(const Vector2& position);
    static void InjectMouseButton(int button, bool down);
    static void InjectKey(KeyCode key, bool down);
};

// Per-engine input state behind `Input`.
class InputSystem : public EngineSystem {
public:
    void BeginFrame() override { Refresh(); }
    // Applies what was injected since the last frame; runs once per frame, whoever asks first.
    void Refresh();

    const std::vector<Touch>& touches() {
        Refresh();
        return m_touches;
    }

private:
    friend class Input;
    enum class EventKind { Down, Move, Up, Cancel };
    struct PendingTouch {
        EventKind kind;
        Vector2 position;
    };
    struct Finger {
        bool downAfterQueue = false; // the state once every queued event is applied
        bool active = false;
        std::deque<PendingTouch> queue;
    };
    // Held state with one queued change applied per frame.
    struct Switch {
        bool held = false;
        bool heldAfterQueue = false;
        int downFrame = -1, upFrame = -1;
        std::deque<bool> queue;
        void Apply(int frame);
    };

    void QueueTouch(int fingerId, EventKind kind, const Vector2& position);
    bool Down(const Switch& s);
    bool Up(const Switch& s);
    Switch& MouseButton(int button);
    int FrameNow() const;

    int m_refreshedFrame = -1;
    std::map<int, Finger> m_fingers;
    std::vector<Touch> m_touches;
    bool m_mousePresent = false;
    Vector2 m_mousePosition{0.0f};
    std::deque<Vector2> m_mouseMoves;
    Switch m_mouse[3];
    std::map<KeyCode, Switch> m_keys;
};

} // namespace sky
