#pragma once
// The consent gate of the first scene: once the policy is accepted (a plain integer preference, 1), the
// main scene loads at once on every start.

#include "platform/core/Component.h"

#include <string>

class PrivacyPolicyManager : public sky::Component {
public:
    std::string privacyPolicyAcceptedKey = "PrivacyPolicyAcceptedKey";
    std::string mainSceneName = "Menu";
    std::string policyLink = "https://skyline.example/privacy";

    void Awake() override;
    void AcceptButtonClicked();
    void ShowPrivatePolicyClicked();
    void CloseButtonClicked();
    void LoadMainScene();

    bool IsAccepted() const;
};
