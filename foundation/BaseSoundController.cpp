/*
 * Subscribes audio sources to one of two SoundManager events and recomputes their volume on each
 * announcement. Both components take an initial volume from the current sound value and pass later
 * values through FollowedVolume. The single-source one subscribes in Awake, while the list one
 * pairs OnEnable with OnDisable.
 */
#include "foundation/BaseSoundController.h"

#include "foundation/SoundManager.h"

namespace {
SoundManager::ValueChanged& Channel(bool isInGameSound) {
    auto& sound = SoundManager::instance();
    return isInGameSound ? sound.GameSoundChanged : sound.SoundChanged;
}
} // namespace

float FollowedVolume(float volumeEffect, bool isMusicPlayer, float announced) {
    // The factors multiply: effect 0.5, announced 0.8 and music value 0.5 give 0.2 for a music
    // player, 0.4 otherwise.
    float volume = volumeEffect * announced;
    if (isMusicPlayer) volume *= SoundManager::instance().GetMusicValue();
    return volume;
}

void BaseSoundController::Awake() {
    m_source = GetComponent<sky::AudioSource>();
    auto* source = m_source.Get();
    if (!source) return;
    source->volume = FollowedVolume(VolumeEffect, IsMusicPlayer, SoundManager::instance().GetSoundValue());
    // Chosen once; the handler goes with this component.
    Channel(IsInGameSound).Add(this, [this](float value) {
        if (auto* s = m_source.Get()) s->volume = FollowedVolume(VolumeEffect, IsMusicPlayer, value);
    });
}

void BaseDinamicSoundController::OnEnable() {
    ChangeVolume(SoundManager::instance().GetSoundValue());
    Channel(IsInGameSound).Add(this, &BaseDinamicSoundController::ChangeVolume);
}

void BaseDinamicSoundController::OnDisable() {
    // The channel is looked up again here, so IsInGameSound must stay the same while the component
    // is enabled.
    Channel(IsInGameSound).Remove(this, &BaseDinamicSoundController::ChangeVolume);
}

void BaseDinamicSoundController::ChangeVolume(float value) {
    for (auto& entry : sources)
        if (auto* s = entry.Get()) s->volume = FollowedVolume(VolumeEffect, IsMusicPlayer, value);
}
