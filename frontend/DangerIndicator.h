#pragma once
// The danger overlay of the game screen: shown while the hero flies too high and while his vehicle is deep
// in water. Here showing and hiding it; the pulse of its image joins with the game screen's read-outs.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sky {
class Image;
}

class DangerIndicator : public sky::Component {
public:
    sky::Ref<sky::SceneObject> Panel; // with an image
    float Duration = 1.0f;
    float MaxAlpha = 1.0f;
    float MinAlpha = 0.0f;
    bool IsActive = false;

    // The first indicator created, or the first found in the scene; none when there is none.
    static DangerIndicator* Instance();

    void Activate();
    void Deactivate();

    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }

private:
    static inline SceneInstance<DangerIndicator> s_instance;
    sky::Ref<sky::Image> panelImage;
};
