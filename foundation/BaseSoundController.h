#pragma once
// Binders that keep audio sources at the sound settings: one source on the object (subscribed from creation
// on), or an authored list of sources (subscribed while enabled).

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

#include <vector>

// The volume of a settings-following source for an announced channel volume.
float FollowedVolume(float volumeEffect, bool isMusicPlayer, float announced);

class BaseSoundController : public sky::Component {
public:
    float VolumeEffect = 1.0f;
    bool IsInGameSound = false;
    bool IsMusicPlayer = false;

    void Awake() override;

private:
    sky::Ref<sky::AudioSource> m_source;
};

class BaseDinamicSoundController : public sky::Component {
public:
    float VolumeEffect = 1.0f;
    bool IsInGameSound = false;
    bool IsMusicPlayer = false;
    std::vector<sky::Ref<sky::AudioSource>> sources; // empty entries allowed

    void OnEnable() override;
    void OnDisable() override;

private:
    void ChangeVolume(float value);
};
