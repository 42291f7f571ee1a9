/*
 * Draws one window per skin and a fourth with the samples of all skins in a row, anew on each
 * Update.
 */
#include "frontend/SkinTest.h"

#include "platform/ui/DebugGUI.h"

using sky::DebugGUI;
using sky::Rect;

// x shifts the whole column, so the same code serves the single windows and the combined one.
void SkinTest::SampleControls(const Skin& skin, float x) {
    DebugGUI::Label(Rect(x + 10, 25, 220, 20), skin.name, skin.fontSize, skin.text);
    DebugGUI::Box(Rect(x + 10, 55, 220, 30), skin.box, "Button");
    DebugGUI::Box(Rect(x + 10, 95, 220, 10), skin.box, "Slider");
    DebugGUI::Label(Rect(x + 10, 115, 220, 20), "Toggle: on", skin.fontSize, skin.text);
}

void SkinTest::Update() {
    for (size_t i = 0; i < skins.size(); ++i)
        windows[i] = DebugGUI::Window(static_cast<int>(i), windows[i], skins[i].name,
                                      [&skin = skins[i]] { SampleControls(skin, 0.0f); });
    // Slot and id 3 come after the three skin windows. Columns are 270 apart, so the samples start
    // at 10, 280 and 550.
    windows[3] = DebugGUI::Window(3, windows[3], "All skins", [this] {
        for (size_t i = 0; i < skins.size(); ++i)
            SampleControls(skins[i], 270.0f * static_cast<float>(i));
    });
}
