#pragma once
// A small interface scene for the tests: an engine, a screen and a scaled overlay canvas, plus helpers to
// place rectangles and to tap, press and drag with injected touches.

#include "platform/core/Engine.h"
#include "platform/graphics/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

using namespace sky;

struct Placement {
    Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vector2 position{0.0f}, size{100.0f};
};

inline RectTransform* Place(const std::string& name, SceneObject* parent, const Placement& p) {
    auto* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.size);
    rt->SetAnchoredPosition(p.position);
    return rt;
}

// A rectangle with an image, so it takes pointers.
inline RectTransform* PlaceImage(const std::string& name, SceneObject* parent, const Placement& p) {
    auto* rt = Place(name, parent, p);
    rt->sceneObject()->AddComponent<Image>();
    return rt;
}

class UITest : public ::testing::Test {
protected:
    // The canvas lays out in 800 x 600 reference units, scaled to the screen by its width.
    void SetUp() override {
        Screen::SetResolution(1600, 1200);
        canvasObject = SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScale>();
        scaler->uiScaleMode = CanvasScale::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = Vector2(800.0f, 600.0f);
        scaler->matchWidthOrHeight = 0.0f;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    void Tap(const Vector2& screen, int finger = 0) {
        Input::InjectTouchDown(finger, screen);
        Input::InjectTouchUp(finger);
        Frames(2);
    }
    void Press(const Vector2& screen, int finger = 0) {
        Input::InjectTouchDown(finger, screen);
        Frames();
    }
    void MoveTo(const Vector2& screen, int finger = 0) {
        Input::InjectTouchMove(finger, screen);
        Frames();
    }
    void Release(int finger = 0) {
        Input::InjectTouchUp(finger);
        Frames();
    }

    Engine engine;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace uitest
