#pragma once
// The one music player: kept across scene loads, plays the menu playlist, loops the timed-quest music and
// lends its source to the in-vehicle radio.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <memory>
#include <vector>

class BackgroundMusic : public sky::Component {
public:
    std::vector<std::shared_ptr<sky::AudioClip>> Clips; // the menu playlist
    std::shared_ptr<sky::AudioClip> TimeQuestClip;
    float MusicVolumeFactor = 0.5f;

    // The surviving copy, or none.
    static BackgroundMusic* instance() { return s_instance.Get(); }

    sky::AudioSource* GetAudioSource();
    void PlayTimeQuestClip();
    void StopTimeQuestClip();
    // Puts a random playlist clip other than the current one on the source and plays it.
    void PlayOther();
    // The playlist advances by itself only in "Menu" once the first-run benchmark has finished.
    bool HasPlayClips();
    bool playClips() const { return m_playClips; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void OnSceneLoaded(const sky::Scene& scene, sky::LoadSceneMode mode);

    static inline sky::Ref<BackgroundMusic> s_instance;
    sky::Ref<sky::AudioSource> _thisAudio;
    bool m_playClips = false;
};
