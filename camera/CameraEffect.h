#pragma once
// Base of the timed camera effects (shakes and kicks). The effects live on the object of the EffectManager,
// one per kind; the director lets the manager run the playing ones after the camera pose is final.

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/graphics/Camera.h"

class EffectManager;

namespace CameraEffects {

enum class Type { Explosion = 0, Stomp = 1, Earthquake = 2, Yes = 3, No = 4, FireKick = 5, SprintShake = 6 };

} // namespace CameraEffects

template <> struct sky::EnumMembers<CameraEffects::Type> {
    static constexpr std::pair<CameraEffects::Type, std::string_view> list[] = {
        {CameraEffects::Type::Explosion, "Explosion"},
        {CameraEffects::Type::Stomp, "Stomp"},
        {CameraEffects::Type::Earthquake, "Earthquake"},
        {CameraEffects::Type::Yes, "Yes"},
        {CameraEffects::Type::No, "No"},
        {CameraEffects::Type::FireKick, "FireKick"},
        {CameraEffects::Type::SprintShake, "SprintShake"},
    };
};

class CameraEffect : public sky::Component {
public:
    enum class FadeState { FadeIn = 0, Full = 1, FadeOut = 2 };

    bool Loop = false;
    float Length = 1.0f;  // seconds
    float FadeIn = 0.5f;  // seconds, clamped to [0, Length] on play
    float FadeOut = 0.5f; // seconds, clamped to [0, Length] on play

    float timeout = 0.0f; // seconds since play
    float timeoutNormalized = 0.0f;
    float fadeInNormalized = 0.0f;
    float fadeOutNormalized = 0.0f;
    FadeState fadeState = FadeState::FadeIn;
    sky::Ref<sky::Camera> camera; // the director's camera, taken by Init

    bool Playing() const { return playing; }
    bool Initialized() const { return initialized; }

    // Not playing; takes the director's camera (or the main one when there is no director).
    virtual void Init();
    virtual void OnPlay() {}
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    void Play();
    void Stop();
    // Unregisters the effect from the manager.
    void Delete();
    // One frame of a playing effect: advances the time and the fades, ends or restarts it at its length,
    // then lets the effect move the camera.
    void PostUpdate();

    void Start() override;

protected:
    // The effect amplitude `a` scaled by the current fade.
    float FadeAmplitude(float a) const;
    // The camera's Euler angles, each in [0, 360).
    sky::Vector3 CameraAngles() const;

private:
    // The manager on this object, else the registered one.
    EffectManager* Host() const;

    bool playing = false;
    bool initialized = false;
};
