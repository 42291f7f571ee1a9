/*
 * Three toggles, flipped by the handlers bound in Awake, decide whether Update sends timed
 * messages, turns the object or turns the canvas.
 */
#include "frontend/TestUI.h"

#include "frontend/InGameLogManager.h"
#include "platform/core/Time.h"

void TestUI::Awake() {
    SetHandler("Work", [this] { Work(); });
    SetHandler("Rotate", [this] { Rotate(); });
    SetHandler("RotateCanvas", [this] { RotateCanvas(); });
}

void TestUI::Update() {
    if (work) {
        // Time adds up only while work is on, so a partly elapsed interval is kept across a switch
        // off and on.
        sinceMessage += sky::Time::deltaTime();
        if (sinceMessage >= MessageInterval) {
            sinceMessage = 0.0f;
            InGameLogManager::TryRegisterNewMessage(MessageType::Gems, "geeeeems");
        }
    }
    // The view axis is the interface's forward.
    if (rotate && UIObject) UIObject->transform().Rotate(sky::Vec3::forward, UIAngle);
    if (rotateCanvas && CanvasObject) CanvasObject->transform().Rotate(sky::Vec3::forward, CanvasAngle);
}
