/*
 * Drives a world-space bar from the inherited current and max values: a display update either
 * hides the children or rescales the front sprite, rewrites the label and copies the camera's
 * rotation.
 */
#include "frontend/WorldStatBar.h"

#include "platform/graphics/Camera.h"

#include <cmath>

void WorldStatBar::Start() {
    ResolveDefaults();
}

// The stat may push a value before the bar's first frame, so the defaults are also taken on first use.
void WorldStatBar::ResolveDefaults() {
    // One attempt only: a main camera missing at this moment is not looked up later.
    if (m_resolved) return;
    m_resolved = true;
    if (!CamTrf)
        if (sky::Camera* camera = sky::Camera::main()) CamTrf = camera->sceneObject();
    if (!TextMesh) TextMesh = GetComponentInChildren<sky::TextMesh>(true);
    // A list holding nothing but empty references counts as unset.
    bool anyChild = false;
    for (auto& child : Children)
        anyChild = anyChild || static_cast<bool>(child);
    if (!anyChild) {
        Children.clear();
        for (sky::SceneObject* child : sceneObject()->children())
            Children.emplace_back(child);
    }
}

std::string WorldStatBar::Label(float share) {
    // A share of 0.374 becomes 37.4 and reads "37/100".
    return std::to_string(static_cast<long long>(std::round(share * 100.0f))) + ofHundredString;
}

void WorldStatBar::UpdateDisplayValue() {
    ResolveDefaults();
    // The negated form also hides the bar for NaN, and a max of 0 never reaches the division.
    if (!(current > 0.0f && current < max)) {
        SetStatBarActive(false);
        return;
    }
    SetStatBarActive(true);
    percentage = current / max;
    if (SpriteFrontTrf) {
        sky::Transform& front = SpriteFrontTrf->transform();
        sky::Vector3 scale = front.localScale();
        scale.x = percentage;
        front.SetLocalScale(scale);
    }
    if (TextMesh) TextMesh->text = Label(percentage);
    if (CamTrf) transform().SetRotation(CamTrf->transform().rotation());
}

void WorldStatBar::SetStatBarActive(bool on) {
    if (on == isSetActive) return;
    for (auto& child : Children)
        if (child) child->SetActive(on);
    isSetActive = on;
}
