#pragma once
// A quality choice on the settings screen: pressing it applies the choice, and its marker object shows
// while the stored level is that choice.

#include "foundation/QualityManager.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class QualityButton : public sky::Component {
public:
    QualityLvls QualityLvl = QualityLvls::Low;
    bool ApplyNow = false;
    sky::Ref<sky::SceneObject> OnStateObject;

    // Bound to the button.
    void SetQualityLvl();
    void UpdateButtonState();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
