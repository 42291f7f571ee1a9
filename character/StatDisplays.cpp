#include "character/StatDisplays.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

sky::Slider* StatBar::Slider() {
    if (!m_sliderLooked) {
        m_sliderLooked = true;
        m_slider = GetComponent<sky::Slider>();
        if (!m_slider) {
            sky::Log::Error("Can't find Slider");
            SetEnabled(false);
        }
    }
    return m_slider;
}

void StatBar::Awake() {
    if (DoSetColor) {
        if (auto* s = GetComponent<sky::Slider>()) {
            sky::RectTransform* fill = s->fillRect.Get();
            if (!fill) {
                sky::Log::Error("Can't set the color because fillRect is null");
            } else if (!(fillImage = fill->sceneObject()->GetComponent<sky::Image>())) {
                sky::Log::Error("Can't set the color because can't find Image");
            } else {
                fillImage->color = BarColor;
            }
        }
    }
    if (!BlinkingAnimator) {
        for (auto* child : sceneObject()->children()) {
            if ((BlinkingAnimator = child->GetComponentInChildren<sky::Animator>(true))) break;
        }
    }
    if (!BlinkingAnimator) {
        sky::Log::Error("Can't find blinkingAnimator");
    } else if (!(blinkingImage = BlinkingAnimator->sceneObject()->GetComponent<sky::Image>())) {
        sky::Log::Error("Can't find blinkingImage");
    }
    CharacterStatDisplay::Awake();
}

void StatBar::OnEnable() {
    if (!delayedBlink) return;
    delayedBlink = false;
    if (blinkingImage) Blink(blinkingImage->color);
}

void StatBar::UpdateDisplayValue() {
    dx = max != 0.0f ? std::clamp(current / max, 0.0f, 1.0f) : (current > 0 ? 1.0f : 0.0f);
    if (std::isnan(dx)) dx = 0.0f;
    if (auto* s = Slider()) s->SetValue(fillAmountPercent * dx);
}

void StatBar::OnChanged(float) {
    if (DoBlink) Blink(BarColor);
}

void StatBar::Blink(const sky::Color& color) {
    if (!BlinkingAnimator || !blinkingImage) return;
    if (DoSetColor) blinkingImage->color = {color.r, color.g, color.b, 0.0f};
    if (sceneObject()->activeInHierarchy() && enabled())
        BlinkingAnimator->SetTrigger("Blink");
    else
        delayedBlink = true;
}

sky::Text* StatText::Text() {
    if (!m_textLooked) {
        m_textLooked = true;
        m_text = GetComponent<sky::Text>();
        if (!m_text) {
            sky::Log::Error("Can't find Text");
            SetEnabled(false);
        }
    }
    return m_text;
}

void StatText::UpdateDisplayValue() {
    // No decimals, halves rounded away from zero.
    if (auto* t = Text()) t->text = fmt::format("{:.0f}", std::round(current));
}
