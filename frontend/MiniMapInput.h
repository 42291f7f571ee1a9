#pragma once
// Touch input of the mini-map: taps over the map (a way-point, or an icon under the finger) and the
// two-finger pinch that writes the map's zoom axis.

#include "controls/WidgetParts.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <string>

class MiniMap;

class TouchPadForUserMark : public sky::Component,
                            public sky::IPointerDownHandler,
                            public sky::IPointerUpHandler,
                            public sky::IDragHandler {
public:
    // The map's rectangle on the screen.
    sky::Ref<sky::RectTransform> MainRect;
    sky::Ref<::MiniMap> miniMap;
    sky::Vector2 resolutionIdeal{1920.0f, 1080.0f};
    bool isDrag = false;

    // A pointer position as an offset from the map centre in metres.
    sky::Vector3 TapOffset(const sky::Vector2& position) const;

    void OnPointerDown(sky::PointerEventData& eventData) override;
    void OnDrag(sky::PointerEventData& eventData) override;
    void OnPointerUp(sky::PointerEventData& eventData) override;
};

class ZoomPinch : public sky::Component, public sky::IPointerDownHandler, public sky::IPointerUpHandler {
public:
    std::string AxisName = "MapZoom";
    bool touching = false;
    // How much closer the two fingers came this frame (pixels); spreading them gives a negative value.
    float deltaMagnitudeDiff = 0.0f;

    // The value this frame's touches give: 0 unless exactly two fingers are down.
    static float PinchValue();

    void OnPointerDown(sky::PointerEventData&) override { touching = true; }
    void OnPointerUp(sky::PointerEventData&) override { touching = false; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    WidgetAxis zoomAxis;
};
