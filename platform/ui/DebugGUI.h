#pragma once
// Immediate-mode debug drawing over the screen: boxes, labels and draggable windows, called every frame
// by whoever wants them shown and recorded as this frame's draw list (headless, nothing is painted).
// Coordinates are screen pixels from the top-left corner, y growing downwards; inside a window's content
// they are relative to the window.

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace sky {

struct DebugDrawCommand {
    enum class Kind { Box, Label, Window };
    Kind kind = Kind::Box;
    Rect rect;
    std::string text;
    int fontSize = 0;
    Color color;
    int windowId = -1; // the window it was drawn in, or -1
};

class DebugGUI {
public:
    static void Box(const Rect& rect, const Color& color = Color(0.5f, 0.5f, 0.5f, 0.5f),
                    std::string text = {});
    static void Label(const Rect& rect, std::string text, int fontSize = 14,
                      const Color& color = Color::White());
    // Draws a window and its content; a pointer pressed on it drags it. Returns where it is now, which the
    // caller keeps and passes back next frame.
    static Rect Window(int id, const Rect& rect, std::string title,
                       const std::function<void()>& content = {});
    // What was drawn so far this frame.
    static const std::vector<DebugDrawCommand>& drawList();
};

class DebugGUISystem : public EngineSystem {
public:
    void BeginFrame() override { Refresh(); }
    // Starts this frame's list and reads the pointer, once per frame, whoever comes first.
    void Refresh();

private:
    friend class DebugGUI;
    int m_frame = -1;
    std::vector<DebugDrawCommand> m_list;
    std::vector<Vector2> m_origins;
    std::vector<int> m_windows;
    int m_dragWindow = -1;
    bool m_pressed = false, m_held = false;
    Vector2 m_pointer{0.0f}, m_delta{0.0f};
};

} // namespace sky
