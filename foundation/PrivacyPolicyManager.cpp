#include "foundation/PrivacyPolicyManager.h"

#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/prefs/Prefs.h"

void PrivacyPolicyManager::Awake() {
    SetHandler("AcceptButtonClicked", [this] { AcceptButtonClicked(); });
    SetHandler("ShowPrivatePolicyClicked", [this] { ShowPrivatePolicyClicked(); });
    SetHandler("CloseButtonClicked", [this] { CloseButtonClicked(); });
    if (IsAccepted()) LoadMainScene();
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
    if (sky::DeviceInfo::operatingSystemApiLevel() > 25) {
        try {
            sky::Application::SendToBackground();
            return;
        } catch (...) {
        }
    }
    sky::Application::Quit();
}

void PrivacyPolicyManager::LoadMainScene() {
    // Outside a frame a load would replace the scene at once, under the caller's feet (a half-built scene,
    // a button still sending its click): it waits for the next frame instead.
    if (!sky::Engine::Get().inFrame()) {
        Invoke("LoadMainScene", 0.0f, [this] { LoadMainScene(); });
        return;
    }
    sky::Engine::Get().LoadScene(mainSceneName);
}
