#pragma once
// Runs its events when a pointer that went down on the object goes up.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

class ButtonOnUp : public sky::Component, public sky::IPointerUpHandler {
public:
    sky::UIEvent<> OnUpEvents;
    void OnPointerUp(sky::PointerEventData&) override { OnUpEvents.Invoke(); }
};
