/*
 * Panel changes go through OpenPanel or SwitchPanel, called directly or by the handlers registered
 * in Awake. Both close the current panel, activate the next, record it in _currentPanelAnimator
 * and play the sound. Start opens FirstOpen only if no panel is current by then.
 */
#include "frontend/MenuPanelManager.h"

#include "foundation/BaseProfile.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"

#include <any>

namespace {

// Accepts a raw pointer or a Ref; any other argument gives null, which the callers log as an
// error.
sky::SceneObject* PanelArgument(const std::any& arg) {
    if (auto* const* panel = std::any_cast<sky::SceneObject*>(&arg)) return *panel;
    if (auto* panel = std::any_cast<sky::Ref<sky::SceneObject>>(&arg)) return panel->Get();
    return nullptr;
}

} // namespace

void MenuPanelManager::Awake() {
    SetHandler("OpenPanel", [this](const std::any& arg) { OpenPanel(PanelArgument(arg)); });
    SetHandler("SwitchPanel", [this](const std::any& arg) { SwitchPanel(PanelArgument(arg)); });
}

void MenuPanelManager::Start() {
    // A panel opened before the first frame (a control switch during set-up) stays open.
    if (FirstOpen && !_currentPanelAnimator) OpenPanel(FirstOpen.Get());
}

sky::Animator* MenuPanelManager::PlayingAnimator(sky::SceneObject* panel) {
    auto* animator = panel ? panel->GetComponent<sky::Animator>() : nullptr;
    return animator && animator->isInitialized() && animator->controller() ? animator : nullptr;
}

void MenuPanelManager::SetOpen(sky::SceneObject* panel, bool open) {
    if (auto* animator = PlayingAnimator(panel)) animator->SetBool(AnimKey, open);
}

void MenuPanelManager::Close(sky::SceneObject* panel) {
    if (!panel) return;
    // The bool is cleared while the panel is still active, since PlayingAnimator skips an animator
    // that is not initialized.
    SetOpen(panel, false);
    panel->SetActive(false);
}

void MenuPanelManager::OpenPanel(sky::SceneObject* panel) {
    if (!panel) {
        sky::Log::Error("MenuPanelManager: no panel to open");
        return;
    }
    if (_currentPanelAnimator == panel) return;
    Close(_currentPanelAnimator.Get());
    // Activation comes first so that the animator has a chance to be ready for the bool.
    panel->SetActive(true);
    SetOpen(panel, true);
    _currentPanelAnimator = panel;
    PlaySound();
}

void MenuPanelManager::SwitchPanel(sky::SceneObject* panel) {
    if (!panel) {
        sky::Log::Error("MenuPanelManager: no panel to switch to");
        return;
    }
    // A second request for the open panel returns to FirstOpen. If the panel is FirstOpen itself,
    // it is closed and activated again, so it stays visible.
    if (_currentPanelAnimator == panel) {
        Close(panel);
        if (auto* home = FirstOpen.Get()) {
            home->SetActive(true);
            SetOpen(home, false);
        }
        // Without a FirstOpen this leaves no current panel.
        _currentPanelAnimator = FirstOpen;
    } else {
        Close(_currentPanelAnimator.Get());
        SetOpen(panel, false);
        panel->SetActive(true);
        _currentPanelAnimator = panel;
    }
    PlaySound();
}

void MenuPanelManager::PlaySound() {
    auto* source = GetComponent<sky::AudioSource>();
    if (source && source->isActiveAndEnabled()) source->Play();
}

void MenuPanelManager::ResetSaves() {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
}

void MenuPanelManager::ExitApplication() {
    sky::Application::Quit();
}
