#pragma once
// An authored ambient zone: looping sources that play while the hero is near (sphere) or inside (box) and
// fade down near the zone's edge or while a nested zone plays.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

#include <memory>
#include <string>
#include <vector>

class AmbientSoundPoint : public sky::Component {
public:
    static constexpr const char* AmbiantSoundLayerName = "AmbiantSound";
    static constexpr const char* PointsParetName = "AudioSorses";
    static constexpr float MuteLerpSpeed = 0.5f;
    static constexpr float DetectTimeOut = 0.5f;
    static constexpr float MuteLerpSensitivity = 0.9f;
    static constexpr float SwithOfset = 20.0f;

    enum class ZoneType : int { Sphere = 0, Box = 1 };

    // One looping sound of the zone.
    struct AmbientPoint {
        std::string Name;
        sky::Ref<sky::AudioSource> AudioSource; // the pooled source, set at set-up
        float CurrentVolume = 0.0f;             // the fade level
        std::shared_ptr<sky::AudioClip> AmbientSound;
        float MaxVolume = 1.0f;
        float MinVolume = 0.0f;
    };

    static inline int ambiantSoundLayer = -1;

    ZoneType CurrZoneType = ZoneType::Sphere;
    float SwitchingDistance = 10.0f; // a box zone replaces it by the mean of its sizes
    sky::Vector3 BoxRect{1.0f};
    sky::Ref<sky::BoxCollider> BoxTrigger;
    std::string AmbiantPointPrefab; // template of a sound object with an audio source
    std::vector<AmbientPoint> AmbientPoints;

    bool IsPlaing = false;
    bool muting = false;

    float currentVolume() const { return m_currentVolume; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;

private:
    void Init();
    sky::Routine Detect();
    sky::Routine SoftStop();
    void PlayAll();
    void StopAll();
    // One fade step; true when it reports the fade finished.
    bool FadeStep(bool down);
    bool CheckChildren(float distance) const;

    sky::Ref<sky::SceneObject> player;
    sky::Ref<sky::SceneObject> pointsParent;
    std::vector<sky::Ref<AmbientSoundPoint>> ambientSoundPoints;
    float m_currentVolume = 1.0f;
    sky::RoutineHandle m_softStop;
};

// Keeps trigger stays reported for a box zone's volume; does nothing itself.
class ActivateOnTriggerStayHack : public sky::Component {
public:
    void OnTriggerStay(sky::Collider*) override {}
};
