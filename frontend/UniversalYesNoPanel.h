#pragma once
// The shared yes/no confirmation dialog; it pauses the game while it is shown.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <functional>
#include <optional>
#include <string>

class UniversalYesNoPanel : public sky::Component {
public:
    static UniversalYesNoPanel* Instance() { return s_instance.Get(); }

    sky::Ref<sky::SceneObject> Content;
    sky::Ref<sky::SceneObject> HeaderContent;
    sky::Ref<sky::Text> HeaderText;
    sky::Ref<sky::Text> MessageText;

    void Awake() override;
    void OnDestroy() override;

    void DisplayOffer(const std::optional<std::string>& header, const std::string& message,
                      std::function<void()> onYesAction, bool revertButtonsColor = false,
                      std::function<void()> onNoAction = {}, bool disableYesBitton = false);
    void DisplayOffer(const std::string& message, std::function<void()> onYesAction) {
        DisplayOffer(std::nullopt, message, std::move(onYesAction));
    }
    void YesClick();
    void NoClick();
    void HidePanel();

    bool IsShown() const { return m_shown; }
    bool yesEnabled() const { return m_yesEnabled; }

private:
    static inline sky::Ref<UniversalYesNoPanel> s_instance;
    std::function<void()> m_onYes, m_onNo;
    bool m_shown = false;
    bool m_yesEnabled = true;
    bool timeWasFrozen = false;
};
