#pragma once
// Runs its events when a pointer goes down on the object (a button that acts on press, not on release).

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

class ButtonOnDown : public sky::Component, public sky::IPointerDownHandler {
public:
    sky::UIEvent<> OnDownEvents;
    void OnPointerDown(sky::PointerEventData&) override { OnDownEvents.Invoke(); }
};
