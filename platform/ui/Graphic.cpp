/*
 * Decides whether a pointer hits a drawn element, what colour it is drawn in, and how its alpha
 * fades. A graphic joins the canvas system's list when enabled and leaves it when disabled. The
 * fade alpha is kept apart from the colour and multiplied in by drawnColor; Raycast does not read
 * it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"

namespace sky {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

std::shared_ptr<Material> Graphic::material() const {
    return m_material ? m_material : defaultMaterial();
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    static const std::shared_ptr<Material> material = Material::Create("UI/Default");
    return material;
}

Canvas* Graphic::canvas() const {
    auto* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    auto* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    // The walk starts at the parent, so a mask on the graphic's own object does not clip it. A
    // mask without a rectangle clips nothing.
    for (const SceneObject* o = sceneObject()->parent(); o; o = o->parent()) {
        auto* mask = o->GetComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        auto* maskRect = o->GetComponent<RectTransform>();
        if (maskRect && !maskRect->ContainsScreenPoint(screenPoint)) return false;
    }
    return CanvasGroup::AllowsRaycasts(sceneObject());
}

Color Graphic::drawnColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(sceneObject()) * m_rendererAlpha;
    return c;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Stopped first, or two fades would write m_rendererAlpha in turn.
    if (m_fade) StopRoutine(m_fade);
    m_fade = {};
    alpha = Mathf::Clamp01(alpha);
    if (duration <= 0.0f || !sceneObject()->activeInHierarchy()) {
        m_rendererAlpha = alpha;
        return;
    }
    // Starts from the alpha reached so far, so replacing a fade halfway causes no jump.
    m_fade = StartRoutine(Fade(m_rendererAlpha, alpha, duration, ignoreTimeScale));
}

Routine Graphic::Fade(float from, float to, float duration, bool ignoreTimeScale) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await Wait::Frame();
        elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        // The clamp makes the last step land exactly on `to`, even when a long frame overshoots
        // the duration.
        m_rendererAlpha = Mathf::Lerp(from, to, Mathf::Clamp01(elapsed / duration));
    }
    m_fade = {};
}

void Graphic::OnEnable() {
    if (auto* s = CanvasSystem::Find()) CanvasSystem::Add(s->graphics, static_cast<Graphic*>(this));
}

void Graphic::OnDisable() {
    if (auto* s = CanvasSystem::Find()) CanvasSystem::Remove(s->graphics, static_cast<Graphic*>(this));
}

} // namespace sky
