/*
 * Derives scale factors from the screen's size and density, read afresh on each call.
 */
#include "foundation/ScreenUtils.h"

#include "platform/graphics/Screen.h"

float ScreenUtils::ScaleRatio() {
    return static_cast<float>(sky::Screen::height() + sky::Screen::width()) / 3000.0f;
}

float ScreenUtils::DpxRatio() {
    float dpi = sky::Screen::dpi();
    return dpi == 0.0f ? 1.0f : dpi / 160.0f;
}
