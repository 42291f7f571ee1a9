#include "frontend/UniversalYesNoPanel.h"

#include "foundation/GameplayUtils.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cctype>

void UniversalYesNoPanel::Awake() {
    s_instance = this;
    SetHandler("YesClick", [this] { YesClick(); });
    SetHandler("NoClick", [this] { NoClick(); });
}

void UniversalYesNoPanel::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void UniversalYesNoPanel::DisplayOffer(const std::optional<std::string>& header, const std::string& message,
                                       std::function<void()> onYesAction, bool /*revertButtonsColor*/,
                                       std::function<void()> onNoAction, bool disableYesBitton) {
    if (Content) Content->SetActive(true);
    if (HeaderContent) HeaderContent->SetActive(header.has_value());
    if (header && HeaderText) {
        std::string upper = *header;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        HeaderText->text = upper;
    }
    if (MessageText) MessageText->text = message;
    m_onYes = std::move(onYesAction);
    m_onNo = std::move(onNoAction);
    m_yesEnabled = !disableYesBitton;
    m_shown = true;
    if (sky::Time::timeScale() != 0.0f) {
        GameplayUtils::PauseGame();
        timeWasFrozen = true;
    }
}

void UniversalYesNoPanel::YesClick() {
    if (!m_yesEnabled) return;
    if (auto action = m_onYes) action();
    HidePanel();
}

void UniversalYesNoPanel::NoClick() {
    if (auto action = m_onNo) action();
    HidePanel();
}

void UniversalYesNoPanel::HidePanel() {
    if (timeWasFrozen) GameplayUtils::ResumeGame();
    if (Content) Content->SetActive(false);
    m_onYes = {};
    m_onNo = {};
    m_shown = false;
    timeWasFrozen = false;
}
