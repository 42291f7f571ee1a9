/*
 * Keeps screen size, density and sleep timeout in the current GraphicsState, with the two setters
 * for size and density guarding their ranges.
 */
#include "platform/graphics/Screen.h"

#include "platform/graphics/GraphicsState.h"

#include <stdexcept>
#include <string>

namespace sky {

int Screen::width() {
    return GraphicsState::Current().screenWidth;
}
int Screen::height() {
    return GraphicsState::Current().screenHeight;
}
float Screen::dpi() {
    return GraphicsState::Current().screenDpi;
}
void Screen::SetResolution(int width, int height) {
    // Checked before either field is written, so a refused size leaves the old width and height
    // together.
    if (width < 1 || height < 1)
        throw std::invalid_argument("Invalid screen size " + std::to_string(width) + "x" +
                                    std::to_string(height));
    auto& s = GraphicsState::Current();
    s.screenWidth = width;
    s.screenHeight = height;
}
void Screen::SetDpi(float dpi) {
    // Negative densities become 0, the value for "no density reported".
    GraphicsState::Current().screenDpi = dpi < 0.0f ? 0.0f : dpi;
}
int Screen::sleepTimeout() {
    return GraphicsState::Current().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    // Stored unchanged, since the SleepTimeout constants are themselves negative.
    GraphicsState::Current().sleepTimeout = value;
}

} // namespace sky
