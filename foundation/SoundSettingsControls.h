#pragma once
// The settings screen's sound controls: the screen's forwarder for the volume sliders, a toggle that
// switches a channel's volume off and on, and a slider that shows a channel's volume when created.

#include "foundation/SoundManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Selectable.h"

class LocalSoundManager : public sky::Component {
public:
    void SetSoundVolume(float value);
    void SetMusicVolume(float value);

    // Re-announces (and stores again) both volumes.
    void Start() override;
};

class SoundButtonToggle : public sky::Component {
public:
    sky::Ref<sky::Slider> ValueSlider; // may be empty
    SoundManager::SoundType Type = SoundManager::SoundType::Sound;

    // Bound to the toggle's value-changed event.
    void ToggleAction(bool isChecked);
    // Shows a volume on the toggle (on above 0) without running ToggleAction.
    void ValueChanged(float value);

    void Awake() override;
    void Start() override;
};

class SoundSliderController : public sky::Component {
public:
    SoundManager::SoundType SoundType = SoundManager::SoundType::Sound;

    void Awake() override;
};
