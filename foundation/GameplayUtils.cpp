/*
 * Pausing works through the engine's global time scale, so a scale of zero is itself the paused
 * state and no separate flag is kept. The screenshot functions build a path from the output size
 * and local time, make the folder and hand the path to the frame capture.
 */
#include "foundation/GameplayUtils.h"

#include "foundation/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/device/Application.h"
#include "platform/graphics/FrameCapture.h"
#include "platform/graphics/Screen.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

bool GameplayUtils::OnPause() {
    return sky::Time::timeScale() == 0.0f;
}

void GameplayUtils::PauseGame() {
    // Paused at 0.5, the game remembers 0.5. A second pause sees 0 and leaves that alone, since
    // remembering 0 would keep the game frozen after resume.
    if (sky::Time::timeScale() > 0.0f) _currentTimeScale = sky::Time::timeScale();
    sky::Time::SetTimeScale(0.0f);
    SoundManager::instance().SetGameSoundMuted(true);
}

void GameplayUtils::ResumeGame() {
    SoundManager::instance().SetGameSoundMuted(false);
    sky::Time::SetTimeScale(_currentTimeScale);
}

std::string GameplayUtils::ScreenshotPath(int superSize) {
    // Repeated here because this function is also called directly, and the factor goes into the
    // name: 2 on a 1920 by 1080 screen gives 3840x2160.
    if (superSize < 2) superSize = 1;
    auto t = sky::WallClock::ToLocal(sky::WallClock::Now());
    // Hours 0 and 12 both give 12, and 15 gives 3, printed as 03.
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return fmt::format("{}/screen-{}x{}-{:02}{:02}{:02}-{:02}{:02}{:02}.png",
                       sky::Application::persistentDataPath(), superSize * sky::Screen::width(),
                       superSize * sky::Screen::height(), t.year % 100, t.month, t.day, hour12, t.minute,
                       t.second);
}

void GameplayUtils::PerformScreenshot() {
    PerformScreenshot(0);
}

void GameplayUtils::PerformScreenshot(int superSize) {
    if (superSize < 2) superSize = 1;
    const std::string path = ScreenshotPath(superSize);
    std::error_code ec;
    // This overload reports file system errors through ec instead of throwing, and the capture is
    // tried either way.
    std::filesystem::create_directories(sky::Application::persistentDataPath(), ec);
    // The capture logs its own failure; only a written file is reported as saved.
    if (sky::FrameCapture::CaptureScreenshot(path, superSize))
        sky::Log::Info("Screenshot saved to location: " + path);
}
