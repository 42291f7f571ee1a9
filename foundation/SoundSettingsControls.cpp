/*
 * Connects settings widgets to the shared volumes: user input goes to SoundManager's setters, and
 * its change events come back to keep the toggle's state in step.
 */
#include "foundation/SoundSettingsControls.h"

#include "platform/core/SceneObject.h"

void LocalSoundManager::SetSoundVolume(float value) {
    SoundManager::instance().SetSoundValue(value);
}

void LocalSoundManager::SetMusicVolume(float value) {
    SoundManager::instance().SetMusicValue(value);
}

void LocalSoundManager::Start() {
    auto& sound = SoundManager::instance();
    // Setting each volume to its own value changes nothing stored but announces it, so sources
    // already subscribed pick up the current level.
    SetSoundVolume(sound.GetSoundValue());
    SetMusicVolume(sound.GetMusicValue());
}

void SoundButtonToggle::Awake() {
    SoundManager::instance().AddValueChangeByType(Type, this, [this](float value) { ValueChanged(value); });
}

void SoundButtonToggle::Start() {
    ValueChanged(SoundManager::instance().GetValueByType(Type));
}

void SoundButtonToggle::ValueChanged(float value) {
    // Updating without notification keeps a volume change from coming back as a user toggle.
    if (auto* toggle = GetComponent<sky::Toggle>()) toggle->SetIsOnWithoutNotify(value > 0.0f);
}

void SoundButtonToggle::ToggleAction(bool isChecked) {
    auto& sound = SoundManager::instance();
    float volume = 0.0f;
    if (isChecked) {
        volume = sound.GetValueByType(Type);
        // Switching on from a stored 0 would stay silent, so half volume is used.
        if (volume <= 0.0f) volume = 0.5f;
    }
    // Switching off stores 0; it is not a mute.
    sound.SetValueByType(volume, Type);
    auto* slider = ValueSlider.Get();
    if (!slider) return;
    if (!isChecked && slider->value() > 0.0f)
        slider->SetValue(0.0f);
    else if (isChecked && slider->value() == 0.0f)
        slider->SetValue(volume);
}

void SoundSliderController::Awake() {
    if (auto* slider = GetComponent<sky::Slider>())
        slider->SetValue(SoundManager::instance().GetValueByType(SoundType));
}
