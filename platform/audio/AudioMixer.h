#pragma once
// The headless mixer of the running engine: at the end of each frame it advances every enabled source by
// the unscaled frame time, and keeps a record of what plays that tests (and diagnostics) can read.

#include "platform/core/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {

class AudioSource;
class AudioListener;

// One start of a sound, as the record keeps it.
struct AudioPlayRecord {
    std::string clip;
    float volume = 0;      // the source's volume at the start (times the one-shot's scale)
    float heardVolume = 0; // what the listener heard at the start
    Vector3 position{0.0f};
    double dspTime = 0;
    bool oneShot = false;
};

// A sound sounding now.
struct AudioVoice {
    AudioSource* source = nullptr;
    std::string clip;
    float heardVolume = 0;
    bool oneShot = false;
};

class AudioMixer : public EngineSystem {
public:
    static AudioMixer& Instance() { return Engine::Get().System<AudioMixer>(); }

    void EndFrame() override;
    // Advances every source by `dt` seconds (EndFrame does this with the unscaled frame time).
    void Mix(float dt);

    double dspTime() const { return m_dspTime; }
    bool paused = false;
    float volume = 1.0f;

    std::vector<AudioVoice> playing() const;
    // Starts since the engine began (oldest first), at most `historyLimit` kept.
    const std::vector<AudioPlayRecord>& history() const { return m_history; }
    void ClearHistory() { m_history.clear(); }
    size_t historyLimit = 1000;

    // Used by sources and listeners.
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void Register(AudioListener* l);
    void Unregister(AudioListener* l);
    AudioListener* listener() const;
    void Record(const AudioSource& s, const std::string& clip, float scale, bool oneShot);

private:
    double m_dspTime = 0;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioSource*> m_mixing; // the sources of the mix under way
    std::vector<AudioListener*> m_listeners;
    std::vector<AudioPlayRecord> m_history;
};

namespace AudioSettings {
// The mixer clock in seconds: unscaled time, running through the global pause.
double dspTime();
} // namespace AudioSettings

} // namespace sky
