/*
 * Indexes the control panels below this object by type and swaps the open one: the old panel is
 * closed, the switcher opens the new object, then the new panel is told it is open. Awake has to
 * come first, since it fills the map and sets the active panel that a switch compares against. The
 * manager is held in a file-level slot, with a lookup by scene path while that slot is empty.
 */
#include "controls/ControlsPanelManager.h"

#include "foundation/SceneInstance.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"

#include <stdexcept>

namespace {
SceneInstance<ControlsPanelManager> instance;
} // namespace

ControlsPanelManager* ControlsPanelManager::Instance() {
    if (auto* live = instance.Get()) return live;
    if (!sky::Engine::Current()) return nullptr;
    const std::string path = ControlsPath;
    // Split at the first slash: "UI" is looked up by name as the root, and "Canvas/Game/Controls"
    // is followed from there.
    const auto slash = path.find('/');
    sky::SceneObject* root = sky::Engine::Get().FindObjectByName(path.substr(0, slash));
    sky::SceneObject* controls = root ? root->FindPath(path.substr(slash + 1)) : nullptr;
    instance.Set(controls ? controls->GetComponent<ControlsPanelManager>() : nullptr);
    return instance.Get();
}

void ControlsPanelManager::Awake() {
    instance.Set(this);
    SetUpPanels();
    // Throws when no panel is found, so the lines below can use the result without a null test.
    ControlPanel* first = GetControlPanel(PanelManager());
    // Filled in only when the switcher has no current object, so one it has already opened is
    // kept.
    if (auto* switcher = PanelManager(); switcher && !switcher->_currentPanelAnimator)
        switcher->_currentPanelAnimator = switcher->FirstOpen;
    m_activePanel = first;
    first->OnOpen();
}

void ControlsPanelManager::OnDestroy() {
    instance.Unregister(this);
}

MenuPanelManager* ControlsPanelManager::PanelManager() {
    if (!panelManager) panelManager = GetComponent<MenuPanelManager>();
    return panelManager.Get();
}

void ControlsPanelManager::SetUpPanels() {
    panels.clear();
    for (auto* panel : sceneObject()->GetComponentsInChildren<ControlPanel>(true)) {
        // Sub-panels derive from ControlPanel and turn up in the same search; if kept, one could
        // take the map entry of a real panel.
        if (dynamic_cast<SubPanel*>(panel)) continue;
        auto [it, added] = panels.emplace(panel->GetPanelType(), panel);
        if (!added)
            sky::Log::Error("Two control panels of type " + sky::EnumName(panel->GetPanelType()) + ": " +
                            it->second->sceneObject()->name() + " and " + panel->sceneObject()->name() +
                            "; the first is used");
    }
}

// Walks from switcher to switcher along FirstOpen. The panel test comes before the nested
// switcher, so an object with both ends the walk. The deepest object reached is remembered for the
// log line; a null manager reports this object.
ControlPanel* ControlsPanelManager::GetControlPanel(MenuPanelManager* manager) {
    sky::SceneObject* last = sceneObject();
    while (manager) {
        sky::SceneObject* first = manager->FirstOpen.Get();
        if (!first) break;
        last = first;
        if (auto* panel = first->GetComponent<ControlPanel>()) return panel;
        manager = first->GetComponent<MenuPanelManager>();
    }
    sky::Log::Info("Check " + last->name() + " for a ControlPanel or MenuPanelManager component");
    throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
}

sky::Transform* ControlsPanelManager::GetControlPanel(::ControlsType type) {
    SetUpPanels();
    auto it = panels.find(type);
    ControlPanel* panel = it == panels.end() ? nullptr : it->second.Get();
    return panel ? &panel->transform() : nullptr;
}

void ControlsPanelManager::SwitchPanel(::ControlsType type) {
    // Uses the map as last collected: a panel added since then is not found until SetUpPanels runs
    // again.
    auto it = panels.find(type);
    ControlPanel* next = it == panels.end() ? nullptr : it->second.Get();
    if (!next) {
        sky::Log::Error("No control panel of type " + sky::EnumName(type));
        return;
    }
    ControlPanel* current = m_activePanel.Get();
    // Leaves before OnClose and OnOpen, so asking for the open panel does not restart it.
    if (next == current) return;
    if (current) current->OnClose();
    if (auto* switcher = PanelManager()) switcher->OpenPanel(next->sceneObject());
    next->OnOpen();
    m_activePanel = next;
}

void ControlsPanelManager::SwitchSubPanel(::ControlsType type, int index) {
    // When that panel is already open this returns at once and only the sub-panel changes. A panel
    // that is not a SubPanelsController ignores the index.
    SwitchPanel(type);
    if (auto* controller = dynamic_cast<SubPanelsController*>(m_activePanel.Get())) controller->OnOpen(index);
}
