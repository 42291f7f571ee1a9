/*
 * Swaps a graphic's material for one built from m_Shader while the component is enabled, and
 * writes the effect's parameters into it on each update. OnEnable finds the graphic, builds the
 * material and lets the derived class resolve its parameter ids; Update then calls UpdateShader
 * only while EffectMaterial returns something. OnDisable clears the material again, unless set-up
 * was refused.
 */
#include "frontend/UISpriteColorBase.h"

#include "platform/core/Log.h"
#include "platform/graphics/Material.h"

#include <fmt/format.h>

namespace {
const char* const DefaultMaterialName = "UI/Default";
} // namespace

void UISpriteColorBase::OnEnable() {
    m_refused = false;
    uispriteRenderer = GetComponent<sky::Graphic>();
    if (!uispriteRenderer) {
        sky::Log::WarningFormat("'{0}' without UISpriteRenderer, disabled.", TypeName());
        Refuse();
        return;
    }
    CreateMaterial();
    Initialize();
}

void UISpriteColorBase::Refuse() {
    // Set before SetEnabled, because disabling can run OnDisable, which must then leave the
    // graphic's material alone.
    m_refused = true;
    SetEnabled(false);
}

void UISpriteColorBase::CreateMaterial() {
    const std::string name = TypeName();
    if (!m_Shader) {
        sky::Log::WarningFormat("Failed to load '{0}', {1} disabled.", "Shader", name);
        Refuse();
        return;
    }
    if (!m_Shader->isSupported()) {
        sky::Log::WarningFormat("Shader '{0}' not supported, {1} disabled.", m_Shader->name(), name);
        Refuse();
        return;
    }
    // These defaults stand when the graphic has no material to copy from.
    bool pixelSnap = false;
    sky::Color color = sky::Color::White();
    sky::Vector2 mainOffset(0.0f), mainScale(1.0f), bumpOffset(0.0f), bumpScale(1.0f);
    bool bump = false;
    if (auto current = uispriteRenderer->material()) {
        pixelSnap = current->IsKeywordEnabled("PIXELSNAP_ON");
        color = current->color();
        mainOffset = current->mainTextureOffset();
        mainScale = current->mainTextureScale();
        if (current->IsKeywordEnabled("_BumpMap")) {
            bump = true;
            bumpOffset = current->GetTextureOffset("_BumpMap");
            bumpScale = current->GetTextureScale("_BumpMap");
        }
    }
    auto material = std::make_shared<sky::Material>(m_Shader);
    material->name = fmt::format("UISprite/{0}", name);
    if (pixelSnap) {
        material->SetFloat("PixelSnap", 1.0f);
        material->EnableKeyword("PIXELSNAP_ON");
    }
    material->SetColor("_Color", color);
    material->SetMainTextureOffset(mainOffset);
    material->SetMainTextureScale(mainScale);
    if (bump) {
        material->SetTextureOffset("_BumpMap", bumpOffset);
        material->SetTextureScale("_BumpMap", bumpScale);
    }
    // The material is built anew on each enable, so values written to it don't reach the material
    // the graphic had before.
    uispriteRenderer->SetMaterial(std::move(material));
}

void UISpriteColorBase::OnDisable() {
    if (m_refused) return;
    sky::Graphic* graphic = uispriteRenderer.Get();
    if (graphic && graphic->material()->name != DefaultMaterialName) graphic->SetMaterial(nullptr);
}

sky::Material* UISpriteColorBase::EffectMaterial() const {
    sky::Graphic* graphic = uispriteRenderer.Get();
    if (!graphic) return nullptr;
    auto material = graphic->material();
    // The raw pointer relies on the graphic still holding the material, so it is fetched again for
    // each use and not stored.
    return material == sky::Graphic::defaultMaterial() ? nullptr : material.get();
}

void UISpriteColorBase::Update() {
    if (!uispriteRenderer) uispriteRenderer = GetComponent<sky::Graphic>();
    // This check is what lets the UpdateShader overrides use EffectMaterial() without testing for
    // null.
    if (EffectMaterial()) UpdateShader();
}

void UIColorBlackWhite::Initialize() {
    // Resolved on enable, so a property name changed later takes effect only after the component
    // is enabled again.
    mixColorParameterID = sky::Shader::PropertyToID(m_MixColorPropertyName);
}

void UIColorBlackWhite::UpdateShader() {
    EffectMaterial()->SetFloat(mixColorParameterID, mixFactor);
}

void UIColorShine::Initialize() {
    locationParameterID = sky::Shader::PropertyToID(m_LocationPropertyName);
    shineWidthParameterID = sky::Shader::PropertyToID(m_ShineWidthPropertyName);
    emissionParameterID = sky::Shader::PropertyToID(m_EmissionPropertyName);
}

void UIColorShine::UpdateShader() {
    sky::Material* material = EffectMaterial();
    // The fields are written as they are, without clamping, so a changed value shows from the next
    // update.
    material->SetFloat(locationParameterID, shinePositon);
    material->SetFloat(shineWidthParameterID, shineWidth);
    material->SetFloat(emissionParameterID, shineEmission);
}
