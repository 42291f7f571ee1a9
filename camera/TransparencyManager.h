#pragma once
// Fades see-through objects that the camera's view line crosses and brings them back once it leaves them.
// The fade is an override on each object's own renderer, so objects sharing a material fade on their own
// and the shared material is never changed; the renderer's override is put back exactly at the end.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"

#include <vector>

namespace sky {
class Renderer;
class SceneObject;
} // namespace sky

class TransparencyManager : public sky::Component {
public:
    struct TransObject {
        sky::Ref<sky::SceneObject> object;
        sky::Ref<sky::Renderer> renderer;
        sky::MaterialOverrides originalBlock; // the renderer's override before the fade
        float originalAlpha = 1.0f;
        bool fadeIn = true;
        float fadeoutTimer = 0.0f;
        float fadeVelocity = 0.0f;
    };

    static constexpr float fadeoutTimerMax = 0.1f;
    // Closer than this to its original alpha, a fading-out object counts as restored.
    static constexpr float RestoredAlphaTolerance = 0.001f;

    float TransparencyMax = 0.5f;
    float TransparencyFadeOut = 0.2f;
    float TransparencyFadeIn = 0.1f;

    // The registered manager, else one found or made under the camera root; null without an engine.
    static TransparencyManager* Instance();

    // The view line crosses the object this step: start or keep its fade.
    void UpdateObject(sky::SceneObject* object);
    // Alpha of the object's mesh renderer as drawn; 1 without a renderer or material.
    float GetAlpha(const sky::SceneObject* object) const;
    // Changes only that renderer's override; nothing happens without a renderer or material.
    void SetAlpha(sky::SceneObject* object, float alpha);
    bool IsFading(const sky::SceneObject* object) const;
    size_t FadingCount() const { return objects.size(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Puts every tracked renderer back as it was and forgets them.
    void RestoreAll();

    std::vector<TransObject> objects;
    static SceneInstance<TransparencyManager> instance;
};
