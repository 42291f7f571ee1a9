#pragma once
// The flashing lights, siren and blinking mini-map mark of a police vehicle, on while its police driver
// sits in it: found 0.2 s after the vehicle is taken, off once he has got out or the vehicle goes back.

#include "foundation/IInitable.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>

namespace sky {
class AudioSource;
}
class DummyDriver;

class PoliceSiren : public sky::Component, public IInitable {
public:
    static constexpr int ChangeMarkerWaitingFrame = 15;
    static constexpr float FindDriverDelay = 0.2f;

    sky::Ref<sky::SceneObject> BlueLight, RedLight;
    sky::Ref<sky::SceneObject> BlueMark, RedMark; // shown on the mini-map
    float ChangeLightTime = 0.5f;
    sky::Ref<sky::AudioSource> SirenAudioSource;
    std::shared_ptr<sky::AudioClip> SirenSound;

    void Init() override;
    void DeInit() override;

    bool Working() const { return working; }
    bool ActiveRedLight() const { return activeRedLight; }
    bool ActiveRedMark() const { return activeRedMark; }
    DummyDriver* CurrentDummyDriver() const { return currentDummyDriver.Get(); }

    void Awake() override;
    void FixedUpdate() override;

private:
    sky::Routine FindDriver();
    sky::Routine BlinkMark();
    void SwapLights();

    bool working = false;
    bool activeRedLight = false;
    bool activeRedMark = false;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    sky::Ref<DummyDriver> currentDummyDriver;
};
