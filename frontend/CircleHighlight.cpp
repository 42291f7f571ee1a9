/*
 * Feeds the ring's shader a progress that climbs from 0 towards 1 and jumps back.
 */
#include "frontend/CircleHighlight.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <cmath>

void CircleHighlight::Update() {
    if (!m_Renderer) return;
    // Reading the current block first keeps overrides set elsewhere.
    m_Renderer->GetPropertyBlock(m_PropertyBlock);
    const float t = sky::Time::unscaledTime() * m_Speed;
    // Keeps the fraction: 2.75 gives 0.75.
    m_PropertyBlock.SetFloat("_Progress", sky::Mathf::Clamp01(t - std::floor(t)));
    if (m_ControlSpriteRender) m_PropertyBlock.SetColor("_Color", m_ControlSpriteRender->color);
    m_Renderer->SetPropertyBlock(m_PropertyBlock);
}
