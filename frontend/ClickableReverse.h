#pragma once
// A full-screen overlay (the tutorial's) that takes the pointer itself but hands every pointer event on to
// the interface elements beneath it, so the game stays usable under it.

#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"

#include <optional>
#include <vector>

class ClickableReverse : public sky::Component,
                         public sky::IPointerDownHandler,
                         public sky::IPointerUpHandler,
                         public sky::IPointerClickHandler,
                         public sky::IPointerExitHandler,
                         public sky::IDragHandler,
                         public sky::IEndDragHandler {
public:
    // The root canvas whose elements are searched; every canvas when not authored.
    sky::Ref<sky::Canvas> RootRaycaster;
    std::vector<sky::Ref<sky::Component>> downPressedComponents;
    std::optional<sky::PointerEventData> downEventData;
    std::vector<sky::Ref<sky::Component>> dragedComponents;
    std::optional<sky::PointerEventData> dragEventData;

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;
    void OnPointerClick(sky::PointerEventData& eventData) override;
    void OnPointerExit(sky::PointerEventData& eventData) override;
    void OnDrag(sky::PointerEventData& eventData) override;
    void OnEndDrag(sky::PointerEventData& eventData) override;
    void OnDisable() override;

private:
    // The enabled components implementing handler H on the elements under the pointer, topmost first.
    template <class H>
    std::vector<sky::Ref<sky::Component>> HandlersUnder(const sky::PointerEventData& e) const;
    void EndPress();
    void EndDrag();
};
