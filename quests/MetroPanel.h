#pragma once
// The metro map: the full-screen mini-map over the paused game, every station's mark enlarged, the current
// station highlighted and the chosen destination pulsing. The game is paused exactly while it is enabled.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

class MenuPanelManager;
class Player;

namespace Game::GlobalComponent {

class Metro;
class MetroManager;

class MetroPanel : public sky::Component {
public:
    struct AnimationSetup {
        float Scale = 2.0f; // icon scale factor at the pulse's peak
        sky::Color StartColor = sky::Color(0.0f, 1.0f, 0.0f, 1.0f);
        sky::Color EndColor = sky::Color(1.0f, 1.0f, 1.0f, 1.0f);
        float timePerFrame = 2.0f; // the pulse's period, seconds
    };

    float MetroMapMarkDefaultScale = 20.0f;
    float MetroMapMarkScale = 40.0f;
    sky::Color m_DefaultColor = sky::Color(1.0f, 1.0f, 1.0f, 1.0f);
    sky::Ref<sky::SceneObject> MetroPaneleAnimator;
    sky::Ref<::MenuPanelManager> MenuManager;
    AnimationSetup AnimationSettings;
    sky::Ref<MetroManager> manager;
    sky::Ref<Metro> animatedMetro;
    float timer = 0.0f;
    sky::Ref<::Player> player;

    // The registered panel, else the metro manager's.
    static MetroPanel* Instance();

    // Opens the map, unless the hero is dead.
    void Open();
    // Marks the current station, the destination and the others (only while the panel is active).
    void CheckSelected();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    MetroManager* Manager();
    void Pulse();
    static inline SceneInstance<MetroPanel> s_instance;
};

} // namespace Game::GlobalComponent
