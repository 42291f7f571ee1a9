#pragma once
// The display the game runs on: size in pixels, density and the sleep timeout. Headless, so every value
// is settable; each engine starts with a 1920 x 1080 screen at 400 dpi.

namespace sky {

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
} // namespace SleepTimeout

class Screen {
public:
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;
    static constexpr float DefaultDpi = 400.0f;

    static int width();
    static int height();
    // Dots per inch; 0 means the device reports no density.
    static float dpi();
    // Throws std::invalid_argument for a size below 1 x 1.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    // Seconds of inactivity before the screen dims, or a SleepTimeout constant.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

} // namespace sky
