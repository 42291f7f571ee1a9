#include "frontend/UniversalYesNoPanel.h"

#include "foundation/GameplayUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cctype>

namespace Game::UI {

UniversalYesNoPanel* UniversalYesNoPanel::InstanceFor(const char* caller) {
    auto* dialog = Instance();
    if (!dialog) sky::Log::Error(std::string(caller) + ": no confirmation dialog in the scene");
    return dialog;
}

void UniversalYesNoPanel::Awake() {
    s_instance.Set(this);
    SetHandler("YesClick", [this] { YesClick(); });
    SetHandler("NoClick", [this] { NoClick(); });
}

void UniversalYesNoPanel::OnDestroy() {
    s_instance.Unregister(this);
}

void UniversalYesNoPanel::DisplayOffer(const std::optional<std::string>& header, const std::string& message,
                                       std::function<void()> onYesAction, bool revertButtonsColor,
                                       std::function<void()> onNoAction, bool disableYesBitton) {
    if (m_MasterBackground) m_MasterBackground->color = revertButtonsColor ? m_SlaveColor : m_MasterColor;
    if (m_SlaveBackground) m_SlaveBackground->color = revertButtonsColor ? m_MasterColor : m_SlaveColor;

    if (Content) Content->SetActive(true);
    if (HeaderContent) HeaderContent->SetActive(header.has_value());
    if (header && HeaderText) {
        std::string upper = *header;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        HeaderText->text = upper;
    }
    if (MessageText) MessageText->text = message;

    currentYesAction = std::move(onYesAction);
    currentNoAction = std::move(onNoAction);
    if (YesButton) YesButton->SetInteractable(!disableYesBitton);
    m_shown = true;
    // An offer over a paused game (or over another offer) leaves the resume to whoever paused it.
    if (sky::Time::timeScale() != 0.0f) {
        GameplayUtils::PauseGame();
        timeWasFrozen = true;
    }
}

void UniversalYesNoPanel::YesClick() {
    Answer(std::move(currentYesAction));
}

void UniversalYesNoPanel::NoClick() {
    Answer(std::move(currentNoAction));
}

void UniversalYesNoPanel::Answer(std::function<void()> action) {
    // The action is taken out first: it may show another offer, which replaces the answers while this one
    // runs. It may also load a scene at once (called outside a frame), destroying this dialog.
    sky::Ref<UniversalYesNoPanel> self(this);
    const bool frozen = timeWasFrozen;
    if (action) action();
    if (self)
        HidePanel();
    else if (frozen)
        GameplayUtils::ResumeGame();
}

void UniversalYesNoPanel::HidePanel() {
    if (timeWasFrozen) GameplayUtils::ResumeGame();
    if (Content) Content->SetActive(false);
    currentYesAction = {};
    currentNoAction = {};
    m_shown = false;
    timeWasFrozen = false;
}

} // namespace Game::UI
