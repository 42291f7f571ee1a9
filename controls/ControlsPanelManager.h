#pragma once
// Keeps exactly one control panel open, switched through the panel switcher on the same object. Panels
// are the ControlPanel components below it (sub-panels excepted), one per ControlsType.

#include "controls/ControlPanel.h"
#include "controls/ControlsType.h"
#include "platform/core/Component.h"

#include <map>

class MenuPanelManager;

class ControlsPanelManager : public sky::Component {
public:
    static constexpr const char* ControlsPath = "UI/Canvas/Game/Controls";

    std::map<::ControlsType, sky::Ref<ControlPanel>> panels;

    // The registered manager, else the one on the object at ControlsPath; null when neither exists.
    static ControlsPanelManager* Instance();

    ControlPanel* activePanel() const { return m_activePanel.Get(); }
    // Nothing for the open panel; an unknown type is logged as a layout error.
    void SwitchPanel(::ControlsType type);
    void SwitchSubPanel(::ControlsType type, int index);
    void SetUpPanels();
    // The panel the switcher opens first, following nested switchers; throws std::invalid_argument when
    // the chain ends without one.
    ControlPanel* GetControlPanel(MenuPanelManager* manager);
    // Re-reads the panels; the transform of that type's panel, or null.
    sky::Transform* GetControlPanel(::ControlsType type);

    void Awake() override;
    void OnDestroy() override;

private:
    MenuPanelManager* PanelManager();
    sky::Ref<ControlPanel> m_activePanel;
    sky::Ref<MenuPanelManager> panelManager;
};
