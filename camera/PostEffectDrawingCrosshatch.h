#pragma once
// Full-screen cross-hatch drawing effect on a camera. Its strength is one setting shared by every instance.

#include "platform/core/Math.h"
#include "platform/graphics/ImageEffect.h"
#include "platform/graphics/Material.h"

#include <memory>

class PostEffectDrawingCrosshatch : public sky::ImageEffect {
public:
    static constexpr const char* ShaderName = "PostEffect/Drawing_Crosshatch";
    static inline float ChangeWidth = 0.0f; // the strength every instance takes

    sky::Shader* ScShader = nullptr;
    float timeX = 1.0f;
    sky::Vector4 screenResolution{0.0f};
    float Width = 2.0f;

    // The material made from the shader on first use; null without a shader.
    sky::Material* material();

    void Start() override;
    void Update() override;
    void OnRenderImage(sky::RenderTexture& source, sky::RenderTexture& destination) override;
    void OnDisable() override;

private:
    std::unique_ptr<sky::Material> scMaterial;
};
