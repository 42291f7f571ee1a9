/*
 * Draws the camera image through the cross-hatch shader, or copies it unchanged when the shader
 * was not found. Start finds the shader, Update takes over the shared strength, and OnRenderImage
 * passes strength, time and image size to the material.
 */
#include "camera/PostEffectDrawingCrosshatch.h"

#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Shader.h"

sky::Material* PostEffectDrawingCrosshatch::material() {
    if (!scMaterial && ScShader) {
        scMaterial = std::make_unique<sky::Material>(ScShader);
        scMaterial->name = "Crosshatch (not saved)";
    }
    return scMaterial.get();
}

void PostEffectDrawingCrosshatch::Start() {
    // The instance started last sets the strength for all of them; from then on a change to Width
    // lasts until the next Update.
    ChangeWidth = Width;
    ScShader = sky::Shader::Find(ShaderName);
    if (!sky::DeviceInfo::supportsImageEffects()) SetEnabled(false);
}

void PostEffectDrawingCrosshatch::Update() {
    Width = ChangeWidth;
}

void PostEffectDrawingCrosshatch::OnRenderImage(sky::RenderTexture& source, sky::RenderTexture& destination) {
    if (!ScShader) {
        // The copy is needed because nothing else here fills the destination.
        sky::Graphics::Blit(source, destination);
        return;
    }
    timeX += sky::Time::deltaTime();
    if (timeX > 100.0f) timeX = 0.0f;
    sky::Material* drawing = material();
    drawing->SetFloat("_TimeX", timeX);
    drawing->SetFloat("_Distortion", Width);
    drawing->SetVector("_ScreenResolution",
                       {static_cast<float>(source.width()), static_cast<float>(source.height()), 0.0f, 0.0f});
    sky::Graphics::Blit(source, destination, drawing);
}

void PostEffectDrawingCrosshatch::OnDisable() {
    // Pointers from material() end here; the next render with a shader builds a new one.
    scMaterial.reset();
}
