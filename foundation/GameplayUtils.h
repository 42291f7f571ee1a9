#pragma once
// Pause and resume of the whole game, and the developers' screenshot.

#include <string>

class GameplayUtils {
public:
    // The time scale to restore on resume.
    static inline float _currentTimeScale = 1.0f;

    static bool OnPause();
    // Stops game time and mutes the in-game sound; a second pause keeps the first remembered scale.
    static void PauseGame();
    // Unmutes the in-game sound and restores the remembered scale (1 when none was remembered).
    static void ResumeGame();

    // Writes the screen at `superSize` times its size (below 2 counts as 1) as a PNG into the app's data
    // folder, named "screen-" + width + "x" + height + "-" + local time "yyMMdd-hhmmss" (12-hour clock).
    static void PerformScreenshot();
    static void PerformScreenshot(int superSize);
    // The file that a screenshot taken now would be written to.
    static std::string ScreenshotPath(int superSize);
};
