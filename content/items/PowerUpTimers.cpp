/*
 * Builds the row of power-up timers on the game canvas and registers the template from which a
 * single timer is made. The row's panel receives the template by name together with the layout
 * parts it works with. Each timer is an icon that doubles as a button, with a dark fill and a text
 * over it.
 */
#include "content/items/PowerUpTimers.h"

#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "items/PowerUpTimeStatusPanel.h"
#include "platform/core/Engine.h"
#include "platform/ui/LayoutGroup.h"

namespace content {

void AddPowerUpTimers(sky::SceneObject* gameCanvas) {
    // Built off, so the panel takes its authored values as it wakes.
    auto* rt = sky::RectTransform::Create("PowerUpTimeStatusPanel", gameCanvas);
    sky::SceneObject* o = rt->sceneObject();
    o->SetActive(false);
    // Anchor and pivot both sit at the top centre, so the position places the row's upper edge: it
    // runs from 140 to 260 below the canvas's top.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, -140});
    // The width stays zero here because the fitter derives it from the height: 120 at the ratio of
    // 1 set below.
    rt->SetSizeDelta({0, 120});
    o->AddComponent<sky::Image>()->raycastTarget = false;
    auto* grid = o->AddComponent<sky::GridLayoutGroup>();
    grid->cellSize = {110, 110};
    grid->spacing = {10, 0};
    grid->childAlignment = sky::TextAnchor::MiddleCenter;
    auto* fitter = o->AddComponent<sky::AspectRatioFitter>();
    fitter->aspectMode = sky::AspectRatioFitter::AspectMode::HeightControlsWidth;
    fitter->aspectRatio = 1.0f;
    auto* panel = o->AddComponent<PowerUpTimeStatusPanel>();
    panel->ContentContainer = o;
    panel->StatusItemPrefab = PowerUpTimerTemplate;
    panel->RatioFitter = fitter;
    panel->GridLayoutGroup = grid;
    // Switched on only after the panel's fields are filled; any earlier and it would wake without
    // them.
    o->SetActive(true);
}

} // namespace content

CONTENT_REGISTER {
    sky::Engine::RegisterTemplate(content::PowerUpTimerTemplate, [](sky::SceneObject& o) {
        auto* rect = o.AddComponent<sky::RectTransform>();
        rect->SetSizeDelta({110, 110});
        auto* icon = o.AddComponent<sky::Image>();
        auto* button = o.AddComponent<sky::Button>();
        button->targetGraphic = icon;
        auto* fillRect = sky::RectTransform::Create("Filler", &o);
        fillRect->SetAnchors({0, 0}, {1, 1});
        // With the anchors stretched, a zero size delta means exactly as large as the icon.
        fillRect->SetSizeDelta({0, 0});
        auto* fill = fillRect->sceneObject()->AddComponent<sky::Image>();
        fill->type = sky::Image::Type::Filled;
        fill->color = {0, 0, 0, 0.5f};
        // The fill covers the whole icon, so it must let touches through to the button beneath.
        fill->raycastTarget = false;
        auto* timer = content::Label("TimerText", &o, "");
        timer->fontSize = 28;
        timer->alignment = sky::TextAnchor::MiddleCenter;
        auto* item = o.AddComponent<PowerUpTimeStatusItem>();
        item->ShowedImage = icon;
        item->Filler = fill;
        item->TimerText = timer;
        // Bound by name to a method on the timer's own object, so the string has to follow any
        // renaming there.
        button->onClick.Bind(&o, "ShowDescription");
    });
}
