#pragma once
// Loads a scene asynchronously behind a loading panel whose slider shows the progress.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Selectable.h"

#include <string>

class AsyncSceneLoader : public sky::Component {
public:
    sky::Ref<sky::Slider> m_Slider;
    sky::Ref<sky::SceneObject> m_Panel;
    float progress = 0.0f;
    bool loading = false;

    void Awake() override;
    void LoadScene(const std::string& sceneName);
    void Update() override;

private:
    sky::Routine LoadRoutine(std::string sceneName);
    bool m_reportedNoSlider = false;
};
