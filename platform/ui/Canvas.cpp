/*
 * Works out how a canvas scales and places itself on the screen, and registers it with the canvas
 * system while enabled. Links caches the parent canvas, root canvas and scaler, and the queries
 * refresh it before they use those fields. Scale is always decided at the root: nested canvases
 * pass the question up, and the root uses its enabled scaler or else its own factor. DriveRoot
 * then writes that result into the root's rectangle and transform.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace sky {

namespace {
Vector2 ScreenSize() {
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}
} // namespace

float CanvasScale::ScaleFor(const Vector2& screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Screen pixels per reference unit on each axis. A 960×1080 screen with a 1920×1080 reference
    // gives 0.5 and 1: Expand picks 0.5, making the canvas 1920×2160 units, and Shrink picks 1,
    // making it 960×1080.
    Vector2 ratio = screenSize / referenceResolution;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink:
        return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blend in log space so that matching halfway between width and height treats both evenly.
    float w = Mathf::Clamp01(matchWidthOrHeight);
    // Ratios 2 and 0.5 at w = 0.5 have logarithms 1 and -1, whose middle 0 gives scale 1; a plain
    // average would give 1.25.
    return std::exp2(Mathf::LerpUnclamped(std::log2(ratio.x), std::log2(ratio.y), w));
}

void Canvas::Links() const {
    Engine* engine = Engine::Current();
    const uint64_t version = engine ? engine->structureVersion() : 0;
    // Links are rebuilt only after the structure version changes. Without an engine the version is
    // 0, which is never treated as current.
    if (version != 0 && version == m_linksVersion) return;
    m_linksVersion = version;
    SceneObject* p = sceneObject() ? sceneObject()->parent() : nullptr;
    m_parentCanvas = p ? p->GetComponentInParent<Canvas>() : nullptr;
    m_rootCanvas = const_cast<Canvas*>(this);
    // The walk goes on to the top, so the last canvas found, the outermost, wins; with none above,
    // this canvas is its own root.
    for (SceneObject* o = p; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) m_rootCanvas = c;
    m_scaler = GetComponent<CanvasScale>();
}

bool Canvas::isRootCanvas() const {
    Links();
    return !m_parentCanvas;
}

Canvas* Canvas::rootCanvas() {
    Links();
    return m_rootCanvas;
}

const Canvas* Canvas::sortingCanvas() const {
    // Sorting follows the nearest canvas, from this one upwards, that overrides it or is the root.
    if (overrideSorting || isRootCanvas()) return this;
    return m_parentCanvas->sortingCanvas();
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(ScreenSize());
}

float Canvas::ScaleFactorFor(const Vector2& screenSize) const {
    // isRootCanvas also refreshes the links, so m_rootCanvas and m_scaler can be read directly
    // after it.
    if (!isRootCanvas()) return m_rootCanvas->ScaleFactorFor(screenSize);
    return m_scaler && m_scaler->enabled() ? m_scaler->ScaleFor(screenSize) : m_scaleFactor;
}

Vector2 Canvas::rootSize() const {
    Vector2 screen = ScreenSize();
    return screen / ScaleFactorFor(screen);
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::DriveRoot(RectTransform& rt) const {
    DriveRoot(rt, ScreenSize());
}

void Canvas::DriveRoot(RectTransform& rt, const Vector2& screen) const {
    float s = ScaleFactorFor(screen);
    rt.m_anchorMin = rt.m_anchorMax = Vector2(0.0f);
    rt.m_pivot = Vector2(0.5f);
    // Size in canvas units times the scale below fills the screen: 1920 pixels at scale 2 become
    // 960 units.
    rt.m_sizeDelta = screen / s;
    rt.m_anchoredPosition = screen * 0.5f;
    Transform& t = sceneObject()->transform();
    Vector3 centre(screen * 0.5f, 0.0f);
    // Values are compared first, so an unchanged transform is not written again.
    if (t.position() != centre) t.SetPosition(centre);
    if (t.rotation() != Quat::Identity()) t.SetRotation(Quat::Identity());
    if (t.localScale() != Vector3(s)) t.SetLocalScale(Vector3(s));
}

void Canvas::Awake() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = sceneObject()->AddComponent<RectTransform>();
    rt->m_drivingCanvas = this;
    rt->m_linksVersion = 0;
}

void Canvas::OnEnable() {
    Engine::Get().System<EventSystem>(); // a canvas on screen takes pointers
    if (auto* s = CanvasSystem::Find()) {
        // Each enable takes a new, higher number, so a canvas switched off and on again counts as
        // registered later.
        m_registration = s->nextCanvasRegistration++;
        CanvasSystem::Add(s->canvases, this);
    }
}

void Canvas::OnDisable() {
    if (auto* s = CanvasSystem::Find()) CanvasSystem::Remove(s->canvases, this);
}

void Canvas::OnDestroy() {
    // The rectangle is released only if this canvas is still the one driving it.
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->m_drivingCanvas == this) {
        rt->m_drivingCanvas = nullptr;
        rt->m_linksVersion = 0;
    }
}

} // namespace sky
