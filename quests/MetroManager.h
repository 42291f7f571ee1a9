#pragma once
// The metro's fast travel between stations: boarding (walking down into a station or the get-in button),
// the metro map over the paused game, and the journey to the chosen station. One per game scene.

#include "foundation/SceneInstance.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <vector>

namespace Game::GlobalComponent {

class Metro;
class MetroPanel;

class MetroManager : public sky::Component {
public:
    static constexpr int MaxCopStarsToLostAttention = 2;
    static constexpr float DistanceToDisableButton = 7.0f;
    static constexpr float SlowUpdateProcTime = 2.0f;
    // Each of the two easing steps raises the police relation by this much.
    static constexpr float AttentionEasingStep = 2.0f;

    // The hero is boarding, on the map or arriving.
    bool InMetro = false;
    sky::Ref<Metro> CurrentMetro;
    sky::Ref<Metro> TerminusMetro;
    sky::Ref<::Game::GlobalComponent::MetroPanel> MetroPanel;
    std::vector<sky::Ref<Metro>> Metros;
    sky::Ref<sky::SceneObject> player;
    std::unique_ptr<SlowUpdateProc> slowUpdate;
    sky::Ref<sky::SceneObject> getInButton;

    // Throws "Metro Manager not find" while none is registered.
    static MetroManager& Instance();
    static bool InstanceExists() { return instance.Get() != nullptr; }

    void RegisterMetro(Metro* metro);
    void GetInMetro();
    void SetTerminus(Metro* metro);
    void TakeTheSubway();
    void ExitMetro();
    // The boarding cutscene ended normally: police attention eases and the map opens.
    void OnBoarded();
    // At 1 or 2 wanted stars, two raises of the police relation by 2.
    static void LostCopsAttention();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void CheckDistance();
    static inline SceneInstance<MetroManager> instance;
};

} // namespace Game::GlobalComponent

using MetroManager = Game::GlobalComponent::MetroManager;
