#pragma once
// The scene's shared explosion effect: the blast's sound at the point, then either a pooled effect of the
// blast's own template for a while, or one particle from each of its own emitters.

#include "foundation/SceneInstance.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class ParticleSystem;
}

class ExplosionSFX : public sky::Component {
public:
    float PrefabDestructTime = 3.0f;
    std::vector<sky::Ref<sky::ParticleSystem>> emmiters; // collected when created
    std::string ExplosionPrefab;                         // template of the current blast

    // The registered effect; none when the scene has none.
    static ExplosionSFX* Instance() { return s_instance.Get(); }

    void Emit(const sky::Vector3& pos, const std::string& prefub);
    void Emit(const sky::Vector3& pos, const std::string& prefub, std::shared_ptr<sky::AudioClip> customSound,
              float customVolume);

    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }

private:
    void EmitExplosionPrefab(const sky::Vector3& pos, const std::string& prefab);

    static inline SceneInstance<ExplosionSFX> s_instance;
};
