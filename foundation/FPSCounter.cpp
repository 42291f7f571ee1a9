/*
 * Three independent components: one refreshes a text from a frame count, one reloads the active
 * scene on a click, and one shows a single cell of a texture grid by moving the material's offset
 * and scale.
 */
#include "foundation/FPSCounter.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Graphic.h"

#include <fmt/format.h>

#include <cmath>

using namespace sky;

void FPSCounter::Update() {
    ++frames;
    // Unscaled time keeps the readings coming while the time scale is zero.
    elapsed += Time::unscaledDeltaTime();
    if (elapsed < Interval) return;
    if (auto* text = sceneObject()->GetComponent<Text>()) text->text = fmt::format("{} FPS", frames);
    frames = 0;
    elapsed = 0.0f;
}

void LevelReset::OnPointerClick(PointerEventData&) {
    Engine& engine = Engine::Get();
    engine.LoadSceneAsync(engine.activeScene().name);
}

void sprite_sheet::Update() {
    const int cells = _uvTieX * _uvTieY;
    if (cells <= 0) return; // a sheet without cells shows nothing to flip
    auto* renderer = sceneObject()->GetComponent<Renderer>();
    if (!renderer) return;
    // On a 4 by 2 sheet at 10 cells per second, 1.35 s gives 13, and 13 % 8 is cell 5: column 1,
    // row 1. With a cell size of 0.25 by 0.5 the offset is (0.25, 0), the bottom row.
    const int index = static_cast<int>(Time::timeSinceLevelLoad() * _fps) % cells;
    const Vector2 size(1.0f / static_cast<float>(_uvTieX), 1.0f / static_cast<float>(_uvTieY));
    // Cells are read left to right from the top row down; texture rows count from the bottom.
    const int column = index % _uvTieX;
    const int row = index / _uvTieX;
    const Vector2 offset(static_cast<float>(column) * size.x,
                         1.0f - size.y - static_cast<float>(row) * size.y);
    std::shared_ptr<Material> material = renderer->material();
    if (!material) return;
    material->SetTextureOffset("_MainTex", offset);
    material->SetTextureScale("_MainTex", size);
}
