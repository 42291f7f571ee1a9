/*
 * Plays one main clip and any number of overlapping one-shots per source. The public calls just
 * change state and record starts; time passes in Advance, which the mixer calls while the source
 * is enabled. The main clip moves between stopped, scheduled, playing and paused, while one-shots
 * carry their own elapsed time and ignore that state.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

#include <cmath>

namespace sky {

void AudioSource::Play() {
    if (!clip) return;
    m_state = State::Playing;
    m_time = 0.0f;
    AudioMixer::Instance().Record(*this, clip->name(), 1.0f, false);
}

void AudioSource::PlayDelayed(float delay) {
    PlayScheduled(AudioSettings::dspTime() + std::max(0.0f, delay));
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!clip) return;
    // A start time that has already come plays at once, from the beginning of the clip.
    if (dspTime <= AudioSettings::dspTime()) {
        Play();
        return;
    }
    m_state = State::Scheduled;
    m_time = 0.0f;
    m_startAt = dspTime;
}

void AudioSource::Stop() {
    m_state = State::Stopped;
    m_time = 0.0f;
    m_oneShots.clear();
}

void AudioSource::Pause() {
    if (m_state == State::Playing || m_state == State::Scheduled) {
        // Remembered so that UnPause returns a scheduled source to waiting, not to playing.
        m_stateBeforePause = m_state;
        m_state = State::Paused;
    }
}

void AudioSource::UnPause() {
    if (m_state == State::Paused) m_state = m_stateBeforePause;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioMixer::Instance().Record(*this, oneShot->name(), volumeScale, true);
    m_oneShots.push_back({std::move(oneShot), volumeScale, 0.0f});
}

bool AudioSource::isPlaying() const {
    return m_state == State::Playing || m_state == State::Scheduled || !m_oneShots.empty();
}

void AudioSource::SetTime(float t) {
    float len = clip ? clip->length() : 0.0f;
    m_time = std::clamp(t, 0.0f, len);
}

float AudioSource::HeardVolume() const {
    if (mute) return 0.0f;
    float v = volume * AudioListener::volume();
    if (spatialBlend <= 0.0f) return v;
    AudioListener* l = AudioListener::current();
    if (!l) return v * (1.0f - Mathf::Clamp01(spatialBlend));
    // Capping the distance holds the falloff at minDistance / maxDistance. With a minDistance of
    // 1, a listener 4 away gets 0.25, and a spatialBlend of 0.5 turns that into 0.625 of the
    // volume.
    float d = std::min(Vec3::Distance(l->transform().position(), transform().position()), maxDistance);
    float falloff = d <= minDistance ? 1.0f : minDistance / d;
    return v * Mathf::LerpUnclamped(1.0f, falloff, Mathf::Clamp01(spatialBlend));
}

void AudioSource::Advance(float dt) {
    float step = dt * std::fabs(pitch);
    for (auto& s : m_oneShots)
        s.elapsed += step;
    // One-shots age before the state is looked at, so they run on while the main clip is paused or
    // stopped.
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.elapsed >= s.clip->length(); });

    if (m_state == State::Scheduled && AudioSettings::dspTime() >= m_startAt) {
        // Started part-way through this step: only the time past the start point plays.
        float late = static_cast<float>(AudioSettings::dspTime() - m_startAt);
        Play();
        // For a 0.1 s step that ends at clock 5.0 with the start at 4.96, the clip moves 0.04 s at
        // pitch 1.
        step = late * std::fabs(pitch);
    }
    if (m_state != State::Playing) return;
    if (!clip) {
        Stop();
        return;
    }
    m_time += step;
    float len = clip->length();
    if (m_time >= len) {
        // Keeps the overshoot: 10.3 s into a looping 4 s clip becomes 2.3. A looping clip of zero
        // length stops instead, as fmod by zero gives NaN.
        if (loop && len > 0.0f)
            m_time = std::fmod(m_time, len);
        else
            Stop();
    }
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> c, const Vector3& position, float vol) {
    if (!c) return nullptr;
    SceneObject* o = Engine::Get().CreateObject("One shot audio");
    o->transform().SetPosition(position);
    auto* s = o->AddComponent<AudioSource>();
    // The clip, volume and blend are set before Play because the record made there reads them, as
    // it does the position. Adding the component first means an OnEnable run by the add finds no
    // clip and starts nothing.
    s->clip = std::move(c);
    s->volume = vol;
    s->spatialBlend = 1.0f;
    s->m_destroyWhenDone = true;
    s->Play();
    return s;
}

void AudioSource::OnEnable() {
    AudioMixer::Instance().Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (Engine::Current()) AudioMixer::Instance().Unregister(this);
}

} // namespace sky
