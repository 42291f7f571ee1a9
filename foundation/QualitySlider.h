#pragma once
// The settings screen's far-clip slider (180..650). In immediate mode a move changes the camera at once;
// otherwise it is only stored and takes effect at the next scene start.

#include "platform/core/Component.h"
#include "platform/ui/Selectable.h"

class QualitySlider : public sky::Component {
public:
    bool ApplyNow = false;
    sky::Ref<sky::Slider> slider; // found among its children

    // Listens to the slider's value changes.
    void ChangeValue(float value);
    // Shows the stored far clip plane.
    void UpdateSlider();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
