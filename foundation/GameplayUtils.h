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
};
