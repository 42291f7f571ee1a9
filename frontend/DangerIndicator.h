#pragma once
// The pulsing danger overlay of the game screen: shown while the hero flies too high or his vehicle sinks,
// its image fading between two alphas.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

class DangerIndicator : public sky::Component {
public:
    static constexpr const char* NoPanelImage =
        "Set panel for danger indicator and check that panel have component 'Image'";

    // The first indicator created, else the first one found in the scene; none when there is none.
    static DangerIndicator* Instance();

    sky::Ref<sky::SceneObject> Panel;
    float Duration = 1.0f;
    float MaxAlpha = 1.0f;
    float MinAlpha = 0.0f;
    bool IsActive = false;
    sky::Ref<sky::Image> panelImage;
    bool increase = true;

    void Activate();
    void Deactivate();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static inline SceneInstance<DangerIndicator> instance;
};
