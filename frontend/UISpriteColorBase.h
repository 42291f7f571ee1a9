#pragma once
// Colour effects driven by material parameters on an interface graphic: the base gives the graphic a
// material of its own shader (named "UISprite/" + the effect's name, keeping the colour, texture placement
// and pixel snap of the material it had) and pushes the effect's values into it every frame.

#include "platform/core/Component.h"
#include "platform/graphics/Shader.h"
#include "platform/ui/Graphic.h"

#include <string>

class UISpriteColorBase : public sky::Component {
public:
    sky::Shader* m_Shader = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    sky::Ref<sky::Graphic> uispriteRenderer;

    virtual void Initialize() = 0;
    virtual void UpdateShader() = 0;
    // The effect's name, as its material and warnings show it.
    virtual const char* TypeName() const = 0;
    // The graphic's own material, or none while it draws with the shared default.
    sky::Material* EffectMaterial() const;

private:
    void CreateMaterial();
    // Switches itself off after a failed set-up, leaving the graphic as it was.
    void Refuse();
    bool m_refused = false;
};

// Grey-out: mixes the graphic toward black and white by `mixFactor`.
class UIColorBlackWhite : public UISpriteColorBase {
public:
    std::string m_MixColorPropertyName = "_MixFactor";
    int mixColorParameterID = -1;
    float mixFactor = 0.0f;

protected:
    void Initialize() override;
    void UpdateShader() override;
    const char* TypeName() const override { return "UIColorBlackWhite"; }
};

// A shine band across the graphic.
class UIColorShine : public UISpriteColorBase {
public:
    std::string m_LocationPropertyName = "_ShineLocation";
    std::string m_ShineWidthPropertyName = "_ShineWidth";
    std::string m_EmissionPropertyName = "_EmissionGain";
    int locationParameterID = -1;
    int shineWidthParameterID = -1;
    int emissionParameterID = -1;
    float shinePositon = 0.0f;
    float shineWidth = 0.01f;
    float shineEmission = 0.3f;

protected:
    void Initialize() override;
    void UpdateShader() override;
    const char* TypeName() const override { return "UIColorShine"; }
};
