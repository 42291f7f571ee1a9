/*
 * Each frame closes a share of the gap to targetFactor: speed 1 and a 0.1 s frame cover a tenth of
 * it.
 */
#include "frontend/BlackWhiteAmimation.h"

#include "platform/core/Time.h"

void BlackWhiteAmimation::OnEnable() {
    m_UIColor = GetComponent<UIColorBlackWhite>();
}

void BlackWhiteAmimation::Update() {
    if (UIColorBlackWhite* effect = m_UIColor.Get())
        effect->mixFactor = sky::Mathf::Lerp(effect->mixFactor, targetFactor,
                                             sky::Mathf::Clamp01(sky::Time::unscaledDeltaTime() * speed));
}
