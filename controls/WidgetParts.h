#pragma once
// Shared plumbing of the touch widgets: the virtual axes a widget owns while enabled, the parts it moves
// under the finger (put back at their authored places), the pad's per-frame delta and the focus watch.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

#include <functional>
#include <memory>
#include <string>

namespace sky {
class VirtualAxis;
}

enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };
// How a pad turns finger movement into a delta.
enum class ControlStyle { Absolute, Relative, Swipe, Look };

// One virtual axis owned by a widget: registered on Create, unregistered on Remove. A refused name (taken
// by another widget) leaves it writing nowhere.
class WidgetAxis {
public:
    void Create(const std::string& name);
    // The axis already registered under `name`, else a new one (shared by paired buttons).
    void UseOrCreate(const std::string& name);
    void Remove();
    void Set(float value);
    float Get() const;
    bool registered() const { return m_axis != nullptr; }

private:
    std::shared_ptr<sky::VirtualAxis> m_axis;
};

// The horizontal and vertical axes of a stick or pad, each used or not by the widget's AxisOption.
struct AxisPair {
    bool useX = false, useY = false;
    WidgetAxis x, y;

    void Create(AxisOption option, const std::string& horizontal, const std::string& vertical);
    void Remove();
    void Write(const sky::Vector2& value);
};

// A moving image of a widget (a thumb, a base, a wheel). Positions are in the parent's local space, world
// positions are screen pixels.
class WidgetPart {
public:
    sky::Ref<sky::SceneObject> object;

    // Takes the authored (anchored) position as the rest position.
    void Remember();
    void Restore() const;
    sky::Vector2 local() const;
    void SetLocal(const sky::Vector2& p) const;
    sky::Vector2 world() const;
    void SetWorld(const sky::Vector2& p) const;
    explicit operator bool() const { return static_cast<bool>(object); }

private:
    sky::Vector2 m_start{0.0f};
    bool m_remembered = false;
};

// The tracked pointer's position this frame, or `last` once it is gone.
sky::Vector2 PointerPosition(int pointerId, const sky::Vector2& last);

// One frame of a pad: Look gives the movement since the last frame over the longer screen side, Swipe the
// unit direction of that movement, Absolute and Relative the unit direction from the press point. Look and
// Swipe move the reference point to the last frame's position.
sky::Vector2 PadDelta(ControlStyle style, const sky::Vector2& p, sky::Vector2& onDownPosition,
                      const sky::Vector2& previousTouchPos, float maxScreenSide);

// The dead-zone curve: 0 up to minLimit × maxVal, rising to 1 at maxVal, with the subject's sign; 0 for a
// limit outside [0, 1) or a range of 0.
float ClampTwoSided(float subject, float maxVal, float minLimit);

float MaxScreenSide();

// Calls back while watched when the application gains or loses focus.
class FocusWatch {
public:
    void Watch(const sky::Object* owner, std::function<void()> onChange);
    void Stop();

private:
    sky::ListenerId m_id = 0;
    bool m_watching = false;
};
