#pragma once
// Host of the camera effects, on the camera rig: makes one effect per kind on its own object, keeps them
// registered for the scene's life and runs the playing ones after the camera pose is final. The modes read
// the camera back (turns start from the pose shown), so before they run again the director has the host
// take the effects' offsets back: a mode never sees a shake, and nothing drifts or piles up.

#include "camera/CameraEffect.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"

#include <vector>

class EffectManager : public sky::Component {
public:
    std::vector<sky::Ref<CameraEffect>> effects;

    // The manager that was created last and still lives; null when none.
    static EffectManager* Instance() { return instance.Get(); }

    // The effect of that kind; null for a value outside the kinds.
    CameraEffect* Create(CameraEffects::Type type);
    // The T on this object; added, registered and initialised the first time.
    template <class T> T* Create() {
        if (T* found = GetComponent<T>()) return found;
        T* effect = sceneObject()->AddComponent<T>();
        Register(effect);
        effect->Init();
        return effect;
    }

    // Ignores a null effect and one already registered.
    void Register(CameraEffect* effect);
    void Delete(CameraEffect* effect);
    void StopAll();
    // Runs every registered effect that is playing, in registration order.
    void PostUpdate();
    // Puts the camera back where the mode left it before the last PostUpdate added the effects, unless
    // something else has moved it since.
    void TakeBack();

    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    struct Pose {
        sky::Vector3 position{0.0f};
        sky::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    static Pose PoseOf(const sky::Camera& camera);

    static sky::Ref<EffectManager> instance;
    sky::Ref<sky::Camera> shaken;                // the camera the last PostUpdate moved
    Pose placed, shown;                          // its local pose before and after the effects
    std::vector<sky::Ref<CameraEffect>> running; // the effects of the PostUpdate under way
};
