/*
 * Shows the panel, waits half a second, then starts the load and copies its progress every frame
 * until it is done. Update runs separately and moves the slider from the shared progress field.
 */
#include "foundation/AsyncSceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void AsyncSceneLoader::Awake() {
    SetHandler("LoadScene", [this](const std::any& arg) {
        // An argument that isn't a std::string is ignored.
        if (auto* name = std::any_cast<std::string>(&arg)) LoadScene(*name);
    });
}

void AsyncSceneLoader::LoadScene(const std::string& sceneName) {
    loading = true;
    progress = 0.0f;
    if (m_Panel) m_Panel->SetActive(true);
    StartRoutine(LoadRoutine(sceneName));
}

// Takes the name by value because the routine resumes after the caller's string may be gone.
sky::Routine AsyncSceneLoader::LoadRoutine(std::string sceneName) {
    co_await sky::Wait::Seconds(0.5);
    auto op = sky::Engine::Get().LoadSceneAsync(sceneName);
    for (;;) {
        if (op->isDone) {
            if (m_Panel) m_Panel->SetActive(false);
            loading = false;
            co_return;
        }
        progress = op->progress;
        co_await sky::Wait::Frame();
    }
}

void AsyncSceneLoader::Update() {
    // A loader authored without its slider still loads; the slider update is skipped and reported once.
    if (!m_Slider) {
        if (!m_reportedNoSlider) sky::Log::Error("AsyncSceneLoader on " + name() + " has no slider");
        m_reportedNoSlider = true;
        return;
    }
    // The slider runs a tenth ahead, showing 0.1 at the start.
    m_Slider->SetValue(progress + 0.1f);
}
