#pragma once
// Game-wide flags: the developers' debug switch and the scene's robot-car flag.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameManager : public sky::Component {
public:
    // Debug log lines and overlays throughout the game; set by developers only.
    static inline bool ShowDebugs = false;

    // The city's robot cars transform (read by the NPC code).
    bool IsTransformersGame = false;

    // The registered manager; when none is, the first one in the scene (nothing when there is none).
    static GameManager* Instance();

    void Awake() override;
    void OnDestroy() override;

private:
    static SceneInstance<GameManager> instance;
};
