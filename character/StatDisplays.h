/*
 * Both classes fill in the drawing and change hooks of CharacterStatDisplay, and cache their
 * widget behind a flag that records that the lookup was tried.
 */
#pragma once
// The two stat displays: a bar (slider) that blinks on changes, and a number.

#include "character/CharacterStatDisplay.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {
class Slider;
class Image;
class Text;
class Animator;
} // namespace sky

class StatBar : public CharacterStatDisplay {
public:
    bool DoSetColor = false;
    sky::Color BarColor = sky::Color::White();
    // Slider value of a full stat; the 0 to 1 share is multiplied by it.
    float fillAmountPercent = 1.0f;
    sky::Ref<sky::Image> fillImage;
    bool DoBlink = true;
    sky::Ref<sky::Animator> BlinkingAnimator;
    sky::Ref<sky::Image> blinkingImage;
    // A blink requested while the bar was hidden or disabled. Several such requests collapse into
    // one.
    bool delayedBlink = false;
    // The last computed share, before fillAmountPercent is applied.
    float dx = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void UpdateDisplayValue() override;
    void OnChanged(float amount) override;

    sky::Slider* Slider();
    void Blink(const sky::Color& color);
    void BlinkRed() { Blink({1, 0, 0, 1}); }
    void BlinkGreen() { Blink({0, 1, 0, 1}); }

private:
    sky::Ref<sky::Slider> m_slider;
    bool m_sliderLooked = false;
};

class StatText : public CharacterStatDisplay {
public:
    void UpdateDisplayValue() override;
    // A number has no blink, so a change needs no reaction beyond the redraw.
    void OnChanged(float) override {}
    sky::Text* Text();

private:
    sky::Ref<sky::Text> m_text;
    bool m_textLooked = false;
};
