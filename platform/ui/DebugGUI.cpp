/*
 * Records debug boxes, labels and windows into one list per frame and lets the pointer drag
 * windows. The drawing calls and drawList go through Sys, which refreshes the shared system first,
 * so the first call in a new frame clears the old list and samples the pointer. Window pushes its
 * origin and id onto stacks while its content runs, and Box and Label read the top entries.
 */
#include "platform/ui/DebugGUI.h"

#include "platform/graphics/Screen.h"
#include "platform/input/Input.h"

namespace sky {

namespace {
DebugGUISystem& Sys() {
    auto& s = Engine::Get().System<DebugGUISystem>();
    s.Refresh();
    return s;
}

// Screen points are bottom-up; this space is top-down.
Vector2 ToGui(const Vector2& screen) {
    // With a screen height of 600, a point at y 100 becomes y 500.
    return Vector2(screen.x, static_cast<float>(Screen::height()) - screen.y);
}
} // namespace

void DebugGUISystem::Refresh() {
    int frame = Engine::Get().time().frameCount;
    if (frame == m_frame) return;
    m_frame = frame;
    m_list.clear();
    m_origins.clear();
    m_windows.clear();
    // The first finger, else the mouse's left button, drives the windows.
    bool held = false, pressed = false;
    // With neither touch nor mouse, the pointer stays where it was and counts as not held.
    Vector2 at = m_pointer;
    auto& touches = Input::touches();
    if (!touches.empty()) {
        const Touch& t = touches.front();
        at = ToGui(t.position);
        pressed = t.phase == TouchPhase::Began;
        held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    } else if (Input::mousePresent()) {
        at = ToGui(Vector2(Input::mousePosition()));
        pressed = Input::GetMouseButtonDown(0);
        held = Input::GetMouseButton(0);
    }
    // Must run before m_pointer and m_held are overwritten, as it compares with last frame. A
    // fresh press gives zero, so a finger landing far from the last position does not throw a
    // window across the screen.
    m_delta = (m_held && held) ? at - m_pointer : Vector2(0.0f);
    m_pointer = at;
    m_pressed = pressed;
    m_held = held;
    if (!held) m_dragWindow = -1;
}

void DebugGUI::Box(const Rect& rect, const Color& color, std::string text) {
    auto& s = Sys();
    Vector2 o = s.m_origins.empty() ? Vector2(0.0f) : s.m_origins.back();
    s.m_list.push_back({DebugDrawCommand::Kind::Box,
                        Rect(rect.x + o.x, rect.y + o.y, rect.width, rect.height), std::move(text), 0, color,
                        s.m_windows.empty() ? -1 : s.m_windows.back()});
}

void DebugGUI::Label(const Rect& rect, std::string text, int fontSize, const Color& color) {
    auto& s = Sys();
    Vector2 o = s.m_origins.empty() ? Vector2(0.0f) : s.m_origins.back();
    s.m_list.push_back({DebugDrawCommand::Kind::Label,
                        Rect(rect.x + o.x, rect.y + o.y, rect.width, rect.height), std::move(text), fontSize,
                        color, s.m_windows.empty() ? -1 : s.m_windows.back()});
}

Rect DebugGUI::Window(int id, const Rect& rect, std::string title, const std::function<void()>& content) {
    auto& s = Sys();
    Rect r = rect;
    // Where windows overlap, the one called first takes the press, since m_dragWindow is then no
    // longer negative. It keeps the drag until the pointer is let go, even if the pointer leaves
    // its rectangle.
    if (s.m_pressed && s.m_dragWindow < 0 && r.Contains(s.m_pointer)) s.m_dragWindow = id;
    if (s.m_dragWindow == id && s.m_held) {
        r.x += s.m_delta.x;
        r.y += s.m_delta.y;
    }
    s.m_list.push_back(
        {DebugDrawCommand::Kind::Window, r, std::move(title), 0, Color(0.2f, 0.2f, 0.2f, 0.9f), id});
    if (content) {
        // Pushes and pops must stay paired around the content, or later boxes and labels would be
        // shifted and tagged with this window.
        s.m_origins.push_back(Vector2(r.x, r.y));
        s.m_windows.push_back(id);
        content();
        s.m_windows.pop_back();
        s.m_origins.pop_back();
    }
    return r;
}

const std::vector<DebugDrawCommand>& DebugGUI::drawList() {
    return Sys().m_list;
}

} // namespace sky
