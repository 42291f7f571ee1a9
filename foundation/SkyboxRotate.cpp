/*
 * Computes the sky's angle from total game time instead of accumulating steps; 100 seconds give
 * 35.
 */
#include "foundation/SkyboxRotate.h"

#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderState.h"

void SkyboxRotate::FixedUpdate() {
    if (auto material = sky::RenderState::skybox())
        material->SetFloat("_Rotation", sky::Time::time() * DegreesPerSecond);
}
