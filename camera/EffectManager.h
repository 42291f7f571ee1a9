#pragma once
// Host of the camera effects, on the camera rig: makes one effect per kind on its own object, keeps them
// registered for the scene's life and runs the playing ones after the camera pose is final.

#include "camera/CameraEffect.h"
#include "platform/core/SceneObject.h"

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

    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    static sky::Ref<EffectManager> instance;
};
