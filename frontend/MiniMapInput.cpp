/*
 * Turns pointer events into map taps and a pinch into a zoom axis value. A press clears isDrag and
 * a drag sets it, so the release can tell a tap from a pan. While enabled, ZoomPinch writes its
 * axis every frame, and MiniMap reads the zoom axis when full screen.
 */
#include "frontend/MiniMapInput.h"

#include "frontend/MiniMap.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/input/Input.h"

sky::Vector3 TouchPadForUserMark::TapOffset(const sky::Vector2& p) const {
    sky::RectTransform* rect = MainRect.Get();
    MiniMap* map = miniMap.Get();
    sky::Camera* camera = map ? map->MiniMapCamera.Get() : nullptr;
    if (!rect || !camera) return sky::Vector3(0.0f);
    const float s = camera->orthographicSize;
    const sky::Vector3 centre = rect->transform().position();
    const sky::Rect r = rect->rect();
    const float screenX = static_cast<float>(sky::Screen::width()) / resolutionIdeal.x;
    const float screenY = static_cast<float>(sky::Screen::height()) / resolutionIdeal.y;
    // At size 550, on a rectangle 400 wide and a 1920-pixel screen, a tap 100 pixels right of the
    // centre gives 100 * 2 * 550 / 400 = 275 metres.
    return {(p.x - centre.x) * 2.0f * s / r.width / screenX, 0.0f,
            (p.y - centre.y) * 2.0f * s / r.height / screenY};
}

void TouchPadForUserMark::OnPointerDown(sky::PointerEventData&) {
    isDrag = false;
}

void TouchPadForUserMark::OnDrag(sky::PointerEventData&) {
    isDrag = true;
}

void TouchPadForUserMark::OnPointerUp(sky::PointerEventData& eventData) {
    if (MiniMap* map = miniMap.Get()) {
        const sky::Vector3 offset = TapOffset(eventData.position);
        // Only a release without a drag sets a way-point; MarkOnClick is called either way.
        if (!isDrag) map->LocateUserMark(offset);
        map->MarkOnClick(offset);
    }
    isDrag = false;
}

float ZoomPinch::PinchValue() {
    if (sky::Input::touchCount() != 2) return 0.0f;
    const sky::Touch a = sky::Input::GetTouch(0);
    const sky::Touch b = sky::Input::GetTouch(1);
    const float before = sky::Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    // Fingers going from 300 to 280 pixels apart give 20, which enlarges the camera's size and so
    // zooms out.
    return before - sky::Vec2::Distance(a.position, b.position);
}

void ZoomPinch::OnEnable() {
    zoomAxis.Create(AxisName);
}

void ZoomPinch::OnDisable() {
    zoomAxis.Remove();
    touching = false;
}

void ZoomPinch::Update() {
    deltaMagnitudeDiff = touching ? PinchValue() : 0.0f;
    // Zero is written too, so the last pinch does not go on zooming.
    zoomAxis.Set(deltaMagnitudeDiff);
}
