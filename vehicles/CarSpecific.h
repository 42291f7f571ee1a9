#pragma once
// Model data of a car, pooled beside its driving controller or shown alone for a door animation: the
// detailed body with its doors, the tail-lights, the engine, gear and brake clips and the pitch offset.

#include "foundation/IInitable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "vehicles/VehicleSpecific.h"

#include <memory>
#include <vector>

namespace sky {
class Animator;
class Renderer;
} // namespace sky
class DrivableVehicle;

class CarSpecific : public VehicleSpecific, public IInitable {
public:
    // Parameters of the car body's animator.
    static constexpr const char* LeftDoorOpenTrigger = "LeftOpen";
    static constexpr const char* RightDoorOpenTrigger = "RightOpen";
    static constexpr const char* EnterInCarAnimatorBool = "EnterInCar";

    sky::Ref<sky::Animator> CarAnimator; // the detailed body with doors
    float GetOutAnimationTime = 3.0f;
    float PitchOffset = 0.0f; // added to every engine pitch bound
    std::vector<sky::Ref<sky::SceneObject>> Taillights;
    std::shared_ptr<sky::AudioClip> GearShiftSound;
    // One clip per gear; the first also starts the engine.
    std::vector<std::shared_ptr<sky::AudioClip>> EngineSounds;
    std::shared_ptr<sky::AudioClip> BrakeSound;
    std::vector<sky::Ref<sky::Renderer>> m_Renderers; // tinted on take

    // Tints the renderers with the colour of the body the copy is taken for, else of the hero's last
    // vehicle.
    void Init() override;
    // Puts the animated body back in its template's pose, so the next copy starts with closed doors.
    void DeInit() override;

    // While alive, copies taken from the pool are taken for `body` and wear its colour.
    class TakenFor {
    public:
        explicit TakenFor(DrivableVehicle* body);
        ~TakenFor();
        TakenFor(const TakenFor&) = delete;
        TakenFor& operator=(const TakenFor&) = delete;

    private:
        DrivableVehicle* previous;
    };

private:
    static inline DrivableVehicle* takenFor = nullptr;
};
