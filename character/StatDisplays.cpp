/*
 * Draws a character stat either as a slider or as a rounded number. Each display looks its widget
 * up on first use, and disables itself with an error if there is none. The bar also finds an
 * animator and an image for its blink in Awake; a change in the stat then sets the colour and
 * fires the trigger, or leaves the blink pending until OnEnable when the bar is not showing.
 */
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
    // The flag is set even when the lookup fails, so the error is logged once and later calls just
    // return null.
    if (!m_sliderLooked) {
        m_sliderLooked = true;
        m_slider = GetComponent<sky::Slider>();
        if (!m_slider.Get()) {
            sky::Log::Error("Can't find Slider");
            SetEnabled(false);
        }
    }
    return m_slider.Get();
}

void StatBar::Awake() {
    if (DoSetColor) {
        if (auto* s = GetComponent<sky::Slider>()) {
            sky::RectTransform* fill = s->fillRect.Get();
            if (!fill) {
                sky::Log::Error("Can't set the color because fillRect is null");
            } else if (auto* image = fill->sceneObject()->GetComponent<sky::Image>()) {
                fillImage = image;
                image->color = BarColor;
            } else {
                sky::Log::Error("Can't set the color because can't find Image");
            }
        }
    }
    // An animator assigned beforehand wins. Otherwise the search begins at the children, so one on
    // the bar's own object is not considered.
    if (!BlinkingAnimator) {
        for (auto* child : sceneObject()->children()) {
            if (auto* animator = child->GetComponentInChildren<sky::Animator>(true)) {
                BlinkingAnimator = animator;
                break;
            }
        }
    }
    if (sky::Animator* animator = BlinkingAnimator.Get(); !animator) {
        sky::Log::Error("Can't find blinkingAnimator");
    } else if (auto* image = animator->sceneObject()->GetComponent<sky::Image>()) {
        blinkingImage = image;
    } else {
        sky::Log::Error("Can't find blinkingImage");
    }
    CharacterStatDisplay::Awake();
}

void StatBar::OnEnable() {
    if (!delayedBlink) return;
    delayedBlink = false;
    // Blink has already written the wanted colour into the image, so the pending blink takes it
    // from there.
    if (sky::Image* image = blinkingImage.Get()) Blink(image->color);
}

void StatBar::UpdateDisplayValue() {
    // A stat of 30 out of 120 gives 0.25, and a fillAmountPercent of 0.5 then sets the slider to
    // 0.125. A zero max is never divided by: the bar is full for a positive current and empty
    // otherwise.
    dx = max != 0.0f ? std::clamp(current / max, 0.0f, 1.0f) : (current > 0 ? 1.0f : 0.0f);
    // NaN passes through clamp unchanged, because its comparisons are all false.
    if (std::isnan(dx)) dx = 0.0f;
    if (auto* s = Slider()) s->SetValue(fillAmountPercent * dx);
}

void StatBar::OnChanged(float) {
    if (DoBlink) Blink(BarColor);
}

void StatBar::Blink(const sky::Color& color) {
    sky::Animator* animator = BlinkingAnimator.Get();
    sky::Image* image = blinkingImage.Get();
    if (!animator || !image) return;
    // The alpha passed in is dropped for zero. Without DoSetColor the colour is ignored
    // altogether, so red and green blinks look the same.
    if (DoSetColor) image->color = {color.r, color.g, color.b, 0.0f};
    if (sceneObject()->activeInHierarchy() && enabled())
        animator->SetTrigger("Blink");
    else
        delayedBlink = true;
}

sky::Text* StatText::Text() {
    if (!m_textLooked) {
        m_textLooked = true;
        m_text = GetComponent<sky::Text>();
        if (!m_text.Get()) {
            sky::Log::Error("Can't find Text");
            SetEnabled(false);
        }
    }
    return m_text.Get();
}

void StatText::UpdateDisplayValue() {
    // No decimals, halves rounded away from zero.
    if (auto* t = Text()) t->text = fmt::format("{:.0f}", std::round(current));
}
