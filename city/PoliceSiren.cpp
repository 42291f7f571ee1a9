/*
 * Runs a police vehicle's lights, siren and map marks while a DummyDriver is found in it. Init
 * starts a delayed search; success starts the sound and the mark routine and sets the flag that
 * lets FixedUpdate swap the lights. DeInit undoes all of this and is reached from Awake, from
 * outside or from the driver's exit event.
 */
#include "city/PoliceSiren.h"

#include "city/DummyDriver.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

namespace {

void Show(const sky::Ref<sky::SceneObject>& object, bool on) {
    if (sky::SceneObject* o = object.Get()) o->SetActive(on);
}

} // namespace

void PoliceSiren::Awake() {
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SwapLights(); }, ChangeLightTime);
    DeInit();
}

void PoliceSiren::Init() {
    // Assigned on each Init because DeInit takes the clip off the source.
    if (sky::AudioSource* source = SirenAudioSource.Get(); source && SirenSound) source->clip = SirenSound;
    StartRoutine(FindDriver());
}

sky::Routine PoliceSiren::FindDriver() {
    co_await sky::Wait::Seconds(FindDriverDelay);
    DummyDriver* driver = nullptr;
    for (sky::SceneObject* child : sceneObject()->children())
        if ((driver = child->GetComponentInChildren<DummyDriver>()) != nullptr) break;
    if (!driver) co_return;
    currentDummyDriver = driver;
    // The callback captures a reference it can test rather than a bare this, since the event may
    // be raised when the siren no longer exists.
    sky::Ref<PoliceSiren> self = this;
    driver->DummyExitEvent.Add([self] {
        if (PoliceSiren* siren = self.Get()) siren->DeInit();
    });
    if (sky::AudioSource* source = SirenAudioSource.Get()) source->Play();
    StartRoutine(BlinkMark());
    working = true;
}

void PoliceSiren::FixedUpdate() {
    if (working) slowUpdateProc->ProceedOnFixedUpdate();
}

void PoliceSiren::SwapLights() {
    activeRedLight = !activeRedLight;
    Show(RedLight, activeRedLight);
    Show(BlueLight, !activeRedLight);
}

sky::Routine PoliceSiren::BlinkMark() {
    for (;;) {
        activeRedMark = !activeRedMark;
        Show(RedMark, activeRedMark);
        Show(BlueMark, !activeRedMark);
        // Counted in frames, not seconds: 15 frames last 0.25 s at 60 frames per second and 0.5 s
        // at 30.
        for (int i = 0; i < ChangeMarkerWaitingFrame; ++i)
            co_await sky::Wait::EndOfFrame();
    }
}

void PoliceSiren::DeInit() {
    if (sky::AudioSource* source = SirenAudioSource.Get()) {
        source->Stop();
        source->clip.reset();
    }
    Show(BlueLight, false);
    Show(RedLight, false);
    Show(BlueMark, false);
    Show(RedMark, false);
    currentDummyDriver.Reset();
    working = false;
    // Ends the endless blinking and also a search still waiting out its delay, which could
    // otherwise switch the siren on after this shutdown.
    StopAllRoutines();
}
