/*
 * Drives one audio source that outlives scene changes. Each scene load stops the music and works
 * out anew whether the playlist may run; FixedUpdate then starts another clip whenever the source
 * falls silent. The timed-quest music takes over the same source and keeps the radio blocked until
 * it is stopped.
 */
#include "foundation/BackgroundMusic.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/BaseProfile.h"
#include "foundation/RadioManager.h"
#include "foundation/SoundManager.h"
#include "foundation/SystemSettingsList.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"

void BackgroundMusic::Awake() {
    HasPlayClips();
    if (BackgroundMusic* live = s_instance.Get(); live && live != this) {
        sky::Destroy(sceneObject());
        // A second copy leaves before it subscribes to volume changes or replaces s_instance.
        return;
    }
    sky::KeepAcrossLoads(sceneObject());
    _thisAudio = GetComponent<sky::AudioSource>();
    auto& sound = SoundManager::instance();
    if (auto* source = _thisAudio.Get()) source->volume = sound.GetMusicValue();
    sound.MusicChanged.Add(this, [this](float value) {
        if (auto* source = _thisAudio.Get()) source->volume = MusicVolumeFactor * value;
    });
    s_instance = this;
}

void BackgroundMusic::OnEnable() {
    sky::Engine::Get().sceneLoaded.Add(this, &BackgroundMusic::OnSceneLoaded);
}

void BackgroundMusic::OnDisable() {
    // The engine may already be gone when this runs, and then there is nothing to unsubscribe
    // from.
    if (auto* engine = sky::Engine::Current())
        engine->sceneLoaded.Remove(this, &BackgroundMusic::OnSceneLoaded);
}

void BackgroundMusic::OnSceneLoaded(const sky::Scene&, sky::LoadSceneMode) {
    // The answer depends on the active scene's name, so it is worked out again after each load.
    HasPlayClips();
    if (auto* source = _thisAudio.Get()) source->Stop();
}

bool BackgroundMusic::HasPlayClips() {
    m_playClips =
        sky::Engine::Get().activeScene().name == "Menu" &&
        BaseProfile::ResolveValue<bool>(sky::EnumName(SystemSettingsList::PerformanceDetected), false);
    return m_playClips;
}

void BackgroundMusic::FixedUpdate() {
    auto* source = _thisAudio.Get();
    // Testing for silence makes the end of one clip the start of the next, with no timer.
    if (m_playClips && source && !source->isPlaying()) PlayOther();
}

sky::AudioSource* BackgroundMusic::GetAudioSource() {
    if (auto* source = _thisAudio.Get()) return source;
    // Serves callers that come before Awake has stored the source.
    return GetComponent<sky::AudioSource>();
}

void BackgroundMusic::PlayOther() {
    auto* source = GetAudioSource();
    // An empty playlist plays nothing.
    if (!source || Clips.empty()) return;
    int count = static_cast<int>(Clips.size());
    int index = sky::Random::Range(0, count);
    // With three clips, drawing index 2 while it is current moves on to 0. A playlist of one comes
    // back to the same clip and repeats it.
    if (Clips[static_cast<size_t>(index)] == source->clip) index = (index + 1) % count;
    source->clip = Clips[static_cast<size_t>(index)];
    source->Play();
}

void BackgroundMusic::PlayTimeQuestClip() {
    if (auto* radio = RadioManager::Instance()) {
        radio->DisableRadio();
        // Set after the radio is turned off, and held until StopTimeQuestClip clears it.
        radio->BlockRadio = true;
    }
    auto* source = GetAudioSource();
    if (!source) return;
    source->clip = TimeQuestClip;
    // The loop flag stays on the source, so StopTimeQuestClip has to clear it; otherwise the next
    // playlist clip would repeat without end.
    source->loop = true;
    if (!source->isPlaying()) source->Play();
}

void BackgroundMusic::StopTimeQuestClip() {
    auto* radio = RadioManager::Instance();
    if (radio) radio->BlockRadio = false;
    if (auto* source = GetAudioSource()) {
        source->Stop();
        source->loop = false;
    }
    auto* interactions = PlayerInteractionsManager::Find();
    // The radio comes back only for a hero still in a vehicle whose model has one; on foot, just
    // the block is lifted.
    if (!radio || !interactions || !interactions->inVehicle) return;
    auto* vehicle = interactions->LastDrivableVehicle.Get();
    const VehicleSpecific* model = vehicle ? vehicle->VehicleSpecificModel() : nullptr;
    if (model && model->HasRadio) radio->EnableRadio();
}
