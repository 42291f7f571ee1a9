#pragma once
// A sound player on a scene object. The headless mixer advances it with unscaled time; a source that
// doesn't loop stops at the end of its clip. The global pause (AudioListener::SetPause) holds every
// source that doesn't ignore it.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace sky {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f; // playback speed; its size counts, the sign is ignored
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    float spatialBlend = 0.0f; // 0: heard the same everywhere, 1: fully positional
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // From the start of the clip (restarting it when it plays). Nothing without a clip.
    void Play();
    // Starts after `delay` seconds of mixer time.
    void PlayDelayed(float delay);
    // Starts when the mixer clock (AudioSettings::dspTime) reaches `dspTime`.
    void PlayScheduled(double dspTime);
    void Stop();
    // Holds playback (isPlaying turns false) until UnPause.
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever this source plays; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // Playing, scheduled to play, or holding for the global pause; also while a one-shot sounds.
    bool isPlaying() const;
    bool isScheduled() const { return m_state == State::Scheduled; }
    bool isPaused() const { return m_state == State::Paused; }
    // Seconds into the clip; setting clamps to the clip's length.
    float time() const { return m_time; }
    void SetTime(float t);
    int oneShotCount() const { return static_cast<int>(m_oneShots.size()); }

    // The volume a listener hears: volume and mute, the listener's volume, and for a positional source
    // the distance falloff (1 inside minDistance, minDistance / distance beyond, held from maxDistance);
    // with no listener in the scene the positional share is silent.
    float HeardVolume() const;

    // A temporary fully positional source at `position` playing `clip` once; gone when it ends.
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position,
                                        float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;
    enum class State { Stopped, Scheduled, Playing, Paused };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float elapsed;
    };
    // One mixer step of `dt` seconds of playback.
    void Advance(float dt);

    State m_state = State::Stopped;
    State m_stateBeforePause = State::Stopped;
    float m_time = 0.0f;
    double m_startAt = 0.0;
    std::vector<OneShot> m_oneShots;
    bool m_destroyWhenDone = false;
};

} // namespace sky
