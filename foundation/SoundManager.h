#pragma once
// Sound settings of the whole game (one per process): the sound and music volumes kept in the profile, the
// three mutes and the change events every settings-following source listens to. Handlers are called inside
// the setter, before the new value is taken over.

#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <memory>

class SoundManager {
public:
    // The volume channel. `Sound` and `GameSound` share one volume; they differ in mute and event.
    enum class SoundType : int { Sound = 0, Music = 1, GameSound = 2 };
    using ValueChanged = sky::Event<float>;

    static SoundManager& instance();
    // Drops the instance; the next use makes a fresh one that reads the stored volumes again (tests start
    // each case on a fresh profile).
    static void ForgetInstance();

    ValueChanged SoundChanged;
    ValueChanged GameSoundChanged;
    ValueChanged MusicChanged;

    void SetSoundValue(float value);
    void SetMusicValue(float value);
    float GetSoundValue() const { return _soundValue; }
    float GetMusicValue() const { return _musicValue; }
    // Music for `Music`, the sound volume for every other number.
    float GetValueByType(SoundType type) const;
    void SetValueByType(float value, SoundType type);
    // Subscribes to the channel's event; a number outside the channels subscribes to nothing. Handlers
    // with an owner are dropped once it is destroyed.
    void AddValueChangeByType(SoundType type, const sky::Object* owner, std::function<void(float)> handler);

    bool SoundMuted() const { return _soundMuted; }
    bool GameSoundMuted() const { return _gameSoundMuted; }
    bool MusicMuted() const { return _musicMuted; }
    // A mute re-announces (and stores again) the unchanged volume of its channel.
    void SetSoundMuted(bool muted);
    void SetGameSoundMuted(bool muted);
    void SetMusicMuted(bool muted);

    // A one-shot at a world point at the channel's volume; mutes are not applied.
    static void PlaySoundAtPosition(std::shared_ptr<sky::AudioClip> clip, const sky::Vector3& position,
                                    SoundType type);

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

private:
    SoundManager();

    bool _soundMuted = false;
    bool _gameSoundMuted = false;
    bool _musicMuted = false;
    float _soundValue = -1.0f;
    float _musicValue = -1.0f;
};
