#include "foundation/SkyboxRotate.h"

#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderSettings.h"

void SkyboxRotate::FixedUpdate() {
    if (auto material = sky::RenderSettings::skybox())
        material->SetFloat("_Rotation", sky::Time::time() * DegreesPerSecond);
}
