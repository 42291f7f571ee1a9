/*
 * Puts a static front on the pause flag and master volume that live in the mixer, and enters or
 * removes a listener there as it is enabled or disabled. The getters answer with defaults (no
 * listener, not paused, full volume) when no engine is current.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"

namespace sky {

AudioListener* AudioListener::current() {
    return Engine::Current() ? AudioMixer::Instance().listener() : nullptr;
}

bool AudioListener::pause() {
    return Engine::Current() && AudioMixer::Instance().paused;
}

void AudioListener::SetPause(bool paused) {
    AudioMixer::Instance().paused = paused;
}

float AudioListener::volume() {
    return Engine::Current() ? AudioMixer::Instance().volume : 1.0f;
}

void AudioListener::SetVolume(float v) {
    AudioMixer::Instance().volume = Mathf::Clamp01(v);
}

void AudioListener::OnEnable() {
    AudioMixer::Instance().Register(this);
}

void AudioListener::OnDisable() {
    AudioMixer::Instance().Unregister(this);
}

} // namespace sky
