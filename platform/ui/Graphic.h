#pragma once
// Drawn interface elements: images and texts. A graphic marked as a pointer target takes pointer events
// inside its rectangle (clipped by rectangle masks above it) unless a canvas group above it lets them
// through.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <string>

namespace sky {

class Canvas;
class Material;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The material it draws with: the one given, else the interface's shared default "UI/Default".
    std::shared_ptr<Material> material() const;
    // None goes back to the default material.
    void SetMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }
    static const std::shared_ptr<Material>& defaultMaterial();

private:
    std::shared_ptr<Material> m_material;

public:
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Whether a pointer at this screen point hits this graphic (ignoring what lies above it).
    bool Raycast(const Vector2& screenPoint) const;
    // Colour with the canvas groups' opacity and the cross-fade alpha applied: what would be drawn.
    Color drawnColor() const;

    // The alpha a cross-fade has reached, applied on top of the colour's own (1 until a fade runs).
    float canvasRendererAlpha() const { return m_rendererAlpha; }
    void SetCanvasRendererAlpha(float alpha) { m_rendererAlpha = Mathf::Clamp01(alpha); }
    // Moves that alpha to `alpha` over `duration` seconds of game time (or unscaled time); a new fade
    // replaces a running one, and a fade stops where it got to when the object is deactivated.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Fade(float from, float to, float duration, bool ignoreTimeScale);
    float m_rendererAlpha = 1.0f;
    RoutineHandle m_fade;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite; // sprite name; empty draws a plain rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return m_fillAmount; }
    // Kept within [0, 1].
    void SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }

private:
    float m_fillAmount = 1.0f;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Clips pointer hits of everything below it to its own rectangle (the viewport of a scroll view).
class RectMask : public Component {};

} // namespace sky
