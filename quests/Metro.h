#pragma once
// A metro station: its trigger boards the hero who walks down into it, its exit point is where he comes
// up when he leaves the metro here, and its two cutscenes play the boarding and the arrival.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <functional>

class MetroMarkForMiniMap;

namespace Game::GlobalComponent {

class CutsceneManager;

class Metro : public sky::Component {
public:
    using Callback = std::function<void()>;

    // How far below the station's origin the hero must be to board by walking in.
    static constexpr float MetroHight = -2.0f;

    sky::Ref<sky::SceneObject> EnterPoint;
    sky::Ref<CutsceneManager> MainEnterCutsceneManager;
    sky::Ref<CutsceneManager> MainExitCutsceneManager;
    // Found among the station's children when not authored.
    sky::Ref<::MetroMarkForMiniMap> MetroMark;

    // Boarding here: this becomes the current station and the boarding cutscene plays, `callback` at its
    // normal end.
    void EnterInMetro(Callback callback);
    // The hero leaves the metro here.
    void ExitFromMetro();
    // A cutscene's end that leaves the metro.
    void ExitMetroCallback();

    void Start() override;
    void OnTriggerEnter(sky::Collider* other) override;
};

} // namespace Game::GlobalComponent
