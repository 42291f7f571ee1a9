/*
 * Each enable restarts the curve time and fetches the effect, whose position Update then sets from
 * unscaled time.
 */
#include "frontend/ShineAnimation.h"

#include "platform/core/Time.h"

void ShineAnimation::OnEnable() {
    t = 0.0f;
    m_UIColorShine = GetComponent<UIColorShine>();
}

void ShineAnimation::Update() {
    t += speed * sky::Time::unscaledDeltaTime();
    if (UIColorShine* effect = m_UIColorShine.Get()) effect->shinePositon = animCurve.Evaluate(t);
}
