#pragma once
// A health bar over a world object that faces the camera: shown only while its stat is neither full nor
// empty, with the front sprite scaled to the share left and a "37/100" label.

#include "character/CharacterStatDisplay.h"
#include "platform/core/Object.h"
#include "platform/graphics/Renderer.h"

#include <string>
#include <vector>

class WorldStatBar : public CharacterStatDisplay {
public:
    static constexpr const char* ofHundredString = "/100";

    // The camera's object (the main camera when unset).
    sky::Ref<sky::SceneObject> CamTrf;
    sky::Ref<sky::SceneObject> SpriteFrontTrf;
    // The label (the first world text below the bar when unset).
    sky::Ref<sky::TextMesh> TextMesh;
    float percentage = 0.0f;
    // Switched on and off together (the bar's direct children when unset).
    std::vector<sky::Ref<sky::SceneObject>> Children;
    bool isSetActive = true;

    void Start() override;
    void UpdateDisplayValue() override;
    void OnChanged(float) override {}
    void SetStatBarActive(bool on);

    // The label of a share of 0..1: whole percent (halves away from zero) + "/100".
    static std::string Label(float share);

private:
    void ResolveDefaults();
    bool m_resolved = false;
};
