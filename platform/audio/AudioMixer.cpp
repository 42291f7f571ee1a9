/*
 * Steps the registered sources once a frame and keeps the audio clock, the listeners and a bounded
 * history of starts. Sources and listeners join through Register when enabled and leave through
 * Unregister. Mix moves the clock before the sources, since they compare their scheduled starts
 * with it, and they report each start back through Record.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace sky {

void AudioMixer::EndFrame() {
    Mix(Engine::Get().time().unscaledDeltaTime);
}

void AudioMixer::Mix(float dt) {
    if (dt <= 0.0f) return;
    m_dspTime += dt;
    // A copy: a finished one-shot object is destroyed, and a hook may start or stop sources.
    m_mixing.assign(m_sources.begin(), m_sources.end());
    for (AudioSource* s : m_mixing) {
        // The copy may still name a source that an earlier step unregistered or freed, so its
        // pointer is looked up in the live list before it is used.
        if (std::find(m_sources.begin(), m_sources.end(), s) == m_sources.end()) continue;
        if (paused && !s->ignoreListenerPause) continue;
        s->Advance(dt);
        // Tested after the advance, so a temporary object is given up in the same mix in which its
        // sound ran out.
        if (s->m_destroyWhenDone && !s->isPlaying() && !s->IsDestroying()) Destroy(s->sceneObject());
    }
}

std::vector<AudioVoice> AudioMixer::playing() const {
    std::vector<AudioVoice> out;
    for (AudioSource* s : m_sources) {
        // A scheduled source counts as playing for isPlaying but makes no sound yet, so it isn't
        // listed here.
        if (s->m_state == AudioSource::State::Playing && s->clip)
            out.push_back({s, s->clip->name(), s->HeardVolume(), false});
        for (auto& o : s->m_oneShots)
            out.push_back({s, o.clip->name(), s->HeardVolume() * o.volumeScale, true});
    }
    return out;
}

void AudioMixer::Register(AudioSource* s) {
    if (std::find(m_sources.begin(), m_sources.end(), s) == m_sources.end()) m_sources.push_back(s);
}

void AudioMixer::Unregister(AudioSource* s) {
    std::erase(m_sources, s);
}

void AudioMixer::Register(AudioListener* l) {
    if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) m_listeners.push_back(l);
}

void AudioMixer::Unregister(AudioListener* l) {
    std::erase(m_listeners, l);
}

AudioListener* AudioMixer::listener() const {
    // Listeners stand in the order they were enabled; when the front one is disabled, the next
    // takes over.
    return m_listeners.empty() ? nullptr : m_listeners.front();
}

void AudioMixer::Record(const AudioSource& s, const std::string& clip, float scale, bool oneShot) {
    if (historyLimit == 0) return;
    if (m_history.size() >= historyLimit) m_history.erase(m_history.begin());
    // The scale applies to both volumes: a source at 0.5 playing a one-shot at 0.5 is recorded
    // with 0.25.
    m_history.push_back(
        {clip, s.volume * scale, s.HeardVolume() * scale, s.transform().position(), m_dspTime, oneShot});
}

namespace AudioSettings {
double dspTime() {
    return Engine::Current() ? AudioMixer::Instance().dspTime() : 0.0;
}
} // namespace AudioSettings

} // namespace sky
