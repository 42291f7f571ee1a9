#pragma once
// The one shared tooltip of the game interface: shows a text beside an interface element, on the side
// facing the screen centre, and hides itself after some seconds of real time (so also while paused).

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <string>

class UIDescriptor : public sky::Component {
public:
    // The last created tooltip, or none.
    static UIDescriptor* Instance() { return s_instance.Get(); }

    sky::Ref<sky::RectTransform> Container;
    sky::Ref<sky::Text> DescriptionText;
    sky::Ref<sky::RectTransform> myRectTransform;

    void ShowInfo(sky::RectTransform* element, const std::string& text, float seconds);
    void HideInfo();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    sky::Routine HideAfter(float seconds);
    sky::RoutineHandle m_timer;
    static inline SceneInstance<UIDescriptor> s_instance;
};
