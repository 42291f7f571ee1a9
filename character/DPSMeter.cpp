/*
 * The first hit opens a window of physics steps; once it is full, the sum and rate are logged and
 * everything resets until another hit.
 */
#include "character/DPSMeter.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <fmt/format.h>

using namespace sky;

void DPSMeter::OnHit(DamageType, HitEntity*, float damage, const Vector3&, const Vector3&, float) {
    sum += damage;
    counting = true;
}

void DPSMeter::FixedUpdate() {
    if (!counting) return;
    elapsed += Time::fixedDeltaTime();
    // The small margin keeps rounding in the summed steps from costing an extra step.
    if (elapsed + 1e-5f < time) return;
    Log::Info(fmt::format("Total damage: {} DPS: {}", sum, sum / time));
    sum = 0.0f;
    elapsed = 0.0f;
    counting = false;
}
