/*
 * Fades the objects reported to UpdateObject by overriding the alpha of their mesh renderers. The
 * first report stores the renderer's override and alpha, and later reports only keep the entry
 * alive. Update moves each entry's alpha every frame, turns it back once the reports stop, and
 * drops it when the original look is restored. The list of entries is the only record of that
 * look, so it is cleared only after RestoreAll has put the overrides back.
 */
#include "camera/TransparencyManager.h"

#include "camera/CameraInstance.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <cmath>

SceneInstance<TransparencyManager> TransparencyManager::instance;

namespace {

// The renderer whose alpha stands for the object's; null when it has nothing to fade.
sky::Renderer* FadeRenderer(const sky::SceneObject* object) {
    if (!object) return nullptr;
    auto* renderer = object->GetComponent<sky::MeshRenderer>();
    return renderer && renderer->sharedMaterial() ? renderer : nullptr;
}

// Reads the current block before writing, so that other overrides on the renderer survive and only
// the colour is replaced.
void WriteAlpha(sky::Renderer& renderer, float alpha) {
    sky::Color color = renderer.displayColor();
    color.a = alpha;
    sky::MaterialOverrides block;
    renderer.GetPropertyBlock(block);
    block.SetColor("_Color", color);
    renderer.SetPropertyBlock(block);
}

} // namespace

TransparencyManager* TransparencyManager::Instance() {
    if (auto* live = instance.Get()) return live;
    if (!sky::Engine::Current()) return nullptr;
    auto* made = CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager");
    instance.Register(made);
    // Returns what the slot holds rather than the new object, so all callers share the registered
    // manager.
    return instance.Get();
}

void TransparencyManager::Awake() {
    instance.Register(this);
}

void TransparencyManager::OnDestroy() {
    RestoreAll();
    instance.Unregister(this);
}

void TransparencyManager::OnDisable() {
    RestoreAll();
}

// Destroyed objects and renderers are skipped. The list ends up empty, so a second call, as when
// OnDestroy follows OnDisable, does nothing.
void TransparencyManager::RestoreAll() {
    for (TransObject& o : objects)
        if (auto* renderer = o.renderer.Get(); renderer && o.object)
            renderer->SetPropertyBlock(o.originalBlock);
    objects.clear();
}

void TransparencyManager::UpdateObject(sky::SceneObject* object) {
    sky::Renderer* renderer = FadeRenderer(object);
    if (!renderer) return;
    // Both must match: an object whose renderer was swapped gets a new entry with that renderer's
    // own original state.
    auto it = std::find_if(objects.begin(), objects.end(), [&](const TransObject& o) {
        return o.object.Get() == object && o.renderer.Get() == renderer;
    });
    if (it != objects.end()) {
        // Also turns a running fade-out round. The originals aren't read again, because the
        // renderer already shows a faded alpha.
        it->fadeIn = true;
        it->fadeoutTimer = 0.0f;
        return;
    }
    TransObject o;
    o.object = object;
    o.renderer = renderer;
    // Must be taken before the first WriteAlpha, or the fade itself would be saved as the
    // original.
    renderer->GetPropertyBlock(o.originalBlock);
    o.originalAlpha = renderer->displayColor().a;
    objects.push_back(std::move(o));
}

float TransparencyManager::GetAlpha(const sky::SceneObject* object) const {
    sky::Renderer* renderer = FadeRenderer(object);
    return renderer ? renderer->displayColor().a : 1.0f;
}

void TransparencyManager::SetAlpha(sky::SceneObject* object, float alpha) {
    if (sky::Renderer* renderer = FadeRenderer(object)) WriteAlpha(*renderer, alpha);
}

bool TransparencyManager::IsFading(const sky::SceneObject* object) const {
    return object && std::any_of(objects.begin(), objects.end(),
                                 [&](const TransObject& o) { return o.object.Get() == object; });
}

void TransparencyManager::Update() {
    const float dt = sky::Time::deltaTime();
    std::erase_if(objects, [&](TransObject& o) {
        sky::Renderer* renderer = o.renderer.Get();
        // Destroyed while faded: there is nothing left to restore.
        if (!renderer || !o.object) return true;
        o.fadeoutTimer += dt;
        // The short grace period bridges frames without a report. At 0.03 s a frame, the fourth
        // such frame reaches 0.12 s and starts the way back.
        if (o.fadeoutTimer > fadeoutTimerMax) o.fadeIn = false;
        const float goal = o.fadeIn ? TransparencyMax : o.originalAlpha;
        const float smoothTime = o.fadeIn ? TransparencyFadeIn : TransparencyFadeOut;
        // Starts from the alpha now shown and keeps the velocity between frames, so a change of
        // direction halfway doesn't jump.
        float alpha =
            sky::Mathf::SmoothDamp(renderer->displayColor().a, goal, o.fadeVelocity, smoothTime, dt);
        // Damping only creeps up on its goal, so close enough counts as done and the saved block
        // replaces the last small difference.
        if (!o.fadeIn && std::fabs(alpha - o.originalAlpha) <= RestoredAlphaTolerance) {
            renderer->SetPropertyBlock(o.originalBlock);
            return true;
        }
        WriteAlpha(*renderer, alpha);
        return false;
    });
}
