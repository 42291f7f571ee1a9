/*
 * Keeps one sound and one music volume, read from the profile when the instance is first used. A
 * setter announces the level to its listeners, then updates the field and the profile. The mute
 * setters change their flag and send the unchanged volume down that same path, so listeners need
 * just one handler for both volume and mute changes.
 */
#include "foundation/SoundManager.h"

#include "foundation/BaseProfile.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace {
// The settings belong to the engine that runs (they end with it, so its volume listeners do too); outside
// any engine one process-wide copy serves.
struct SoundSettingsSlot final : sky::EngineSystem {
    std::unique_ptr<SoundManager> manager;
};

// Returns the owning pointer by reference, so the instance can be created or dropped in place
// wherever it lives.
std::unique_ptr<SoundManager>& Slot() {
    if (auto* engine = sky::Engine::Current()) return engine->System<SoundSettingsSlot>().manager;
    static std::unique_ptr<SoundManager> outside;
    return outside;
}

void Announce(SoundManager::ValueChanged& event, bool muted, float value) {
    // Listeners hear the effective level: with volume 0.7 and the mute on they get 0, while 0.7
    // stays stored for unmuting.
    if (!event.Empty()) event.Invoke(muted ? 0.0f : value);
}
} // namespace

SoundManager& SoundManager::instance() {
    auto& slot = Slot();
    // The private constructor rules out make_unique, so the object is created with new here.
    if (!slot) slot.reset(new SoundManager());
    return *slot;
}

void SoundManager::ForgetInstance() {
    Slot().reset();
}

SoundManager::SoundManager() {
    _soundValue = BaseProfile::SoundVolume();
    _musicValue = BaseProfile::MusicVolume();
}

void SoundManager::SetSoundValue(float value) {
    Announce(SoundChanged, _soundMuted, value);
    // One volume feeds both channels, so each is announced under its own mute: muting game sound
    // sends 0 here and the full value above.
    Announce(GameSoundChanged, _gameSoundMuted, value);
    _soundValue = value;
    BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
    Announce(MusicChanged, _musicMuted, value);
    _musicValue = value;
    BaseProfile::SetMusicVolume(value);
}

float SoundManager::GetValueByType(SoundType type) const {
    return type == SoundType::Music ? GetMusicValue() : GetSoundValue();
}

void SoundManager::SetValueByType(float value, SoundType type) {
    if (type == SoundType::Music)
        SetMusicValue(value);
    else
        SetSoundValue(value);
}

void SoundManager::AddValueChangeByType(SoundType type, const sky::Object* owner,
                                        std::function<void(float)> handler) {
    switch (type) {
    case SoundType::Sound:
        SoundChanged.Add(owner, std::move(handler));
        break;
    case SoundType::Music:
        MusicChanged.Add(owner, std::move(handler));
        break;
    case SoundType::GameSound:
        GameSoundChanged.Add(owner, std::move(handler));
        break;
    }
}

void SoundManager::SetSoundMuted(bool muted) {
    _soundMuted = muted;
    SetSoundValue(_soundValue);
}

void SoundManager::SetGameSoundMuted(bool muted) {
    _gameSoundMuted = muted;
    SetSoundValue(_soundValue);
}

void SoundManager::SetMusicMuted(bool muted) {
    _musicMuted = muted;
    SetMusicValue(_musicValue);
}

void SoundManager::PlaySoundAtPosition(std::shared_ptr<sky::AudioClip> clip, const sky::Vector3& position,
                                       SoundType type) {
    sky::AudioSource::PlayClipAtPoint(std::move(clip), position, instance().GetValueByType(type));
}
