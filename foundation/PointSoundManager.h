#pragma once
// One-shot sounds at world points through pooled sound objects, chosen by category, by configured name or
// given as a clip. Every one-shot starts at the manager's volume times the in-game sound volume, so a
// paused game (in-game sound announced as 0) plays them silently.

#include "foundation/SceneInstance.h"
#include "foundation/TypeOfSound.h"
#include "platform/animation/StateScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

class PointSoundManager : public sky::Component {
public:
    // One row of the sound table.
    struct AudioClipConfig {
        std::string name;
        std::string specificPointSound; // template name; empty: `pointSound`
        std::shared_ptr<sky::AudioClip> clip;
        float volume = 1.0f;
        TypeOfSound type = TypeOfSound::None;
    };

    std::string pointSound;         // template of the default sound object (with an audio source)
    std::string SamplePointSound3D; // template of the sound object for 3D hit sounds
    float Volume = 1.0f;
    std::vector<AudioClipConfig> AudioClips;

    // The live manager; logs "PointSoundManager is no initialized" and answers none when there is none.
    static PointSoundManager* Instance();

    // A random row of the category; "Wrong type" is logged when it has none.
    void PlaySoundAtPoint(const sky::Vector3& position, TypeOfSound type);
    // The first row of that name; "Wrong sound name" is logged when there is none or it has no clip.
    void PlaySoundAtPoint(const sky::Vector3& position, const std::string& name);
    void PlaySoundAtPoint(const sky::Vector3& position, std::shared_ptr<sky::AudioClip> clip,
                          float soundVolume);
    void PlayCustomClipAtPoint(const sky::Vector3& position, std::shared_ptr<sky::AudioClip> clip,
                               const std::string& specificPointSound = {});
    void Play3DSoundOnPoint(const sky::Vector3& position, std::shared_ptr<sky::AudioClip> clip);
    // Plays through a pooled copy of `specificPointSound` (or `pointSound`), handed back after the clip's
    // length. An empty clip plays nothing.
    void PlaySound(std::shared_ptr<sky::AudioClip> clip, const sky::Vector3& position, float volume,
                   const std::string& specificPointSound = {});

    float currentVolume() const { return m_currentVolume; }

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayRow(const AudioClipConfig& row, const sky::Vector3& position);

    static SceneInstance<PointSoundManager> instance;
    float m_currentVolume = 0.0f;
};

// Plays `sound` at the animated object when the animator enters the state carrying it.
class PlaySoundOnAnimation : public sky::StateScript {
public:
    std::shared_ptr<sky::AudioClip> sound;
    void OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
};

// Plays a sound of `soundType` at the animated object when the animator enters the state carrying it.
class PlaySoundTypeOnAnimation : public sky::StateScript {
public:
    TypeOfSound soundType = TypeOfSound::None;
    void OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
};
