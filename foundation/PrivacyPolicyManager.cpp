#include "foundation/PrivacyPolicyManager.h"

#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/prefs/Prefs.h"

void PrivacyPolicyManager::Awake() {
    SetHandler("AcceptButtonClicked", [this] { AcceptButtonClicked(); });
    SetHandler("ShowPrivatePolicyClicked", [this] { ShowPrivatePolicyClicked(); });
    SetHandler("CloseButtonClicked", [this] { CloseButtonClicked(); });
    if (!IsAccepted()) return;
    // Created while its scene is still being built (outside a frame), the load waits for the first frame
    // instead of replacing a half-built scene.
    if (sky::Engine::Get().inFrame())
        LoadMainScene();
    else
        Invoke("LoadMainScene", 0.0f, [this] { LoadMainScene(); });
}

bool PrivacyPolicyManager::IsAccepted() const {
    return sky::Prefs::GetInt(privacyPolicyAcceptedKey, 0) == 1;
}

void PrivacyPolicyManager::AcceptButtonClicked() {
    sky::Prefs::SetInt(privacyPolicyAcceptedKey, 1);
    sky::Prefs::Flush();
    LoadMainScene();
}

void PrivacyPolicyManager::ShowPrivatePolicyClicked() {
    sky::Application::OpenURL(policyLink);
}

void PrivacyPolicyManager::CloseButtonClicked() {
    if (sky::SystemInfo::operatingSystemApiLevel() > 25) {
        try {
            sky::Application::SendToBackground();
            return;
        } catch (...) {
        }
    }
    sky::Application::Quit();
}

void PrivacyPolicyManager::LoadMainScene() {
    sky::Engine::Get().LoadScene(mainSceneName);
}
