#pragma once
// The shared yes/no confirmation dialog; it pauses the game while it is shown. A second offer while one is
// shown replaces its texts and answers.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <functional>
#include <optional>
#include <string>

namespace Game::UI {

class UniversalYesNoPanel : public sky::Component {
public:
    // The registered dialog, or none.
    static UniversalYesNoPanel* Instance() { return s_instance.Get(); }
    // The same for a caller that cannot ask without it: logs caller + ": no confirmation dialog in the
    // scene" when there is none.
    static UniversalYesNoPanel* InstanceFor(const char* caller);

    sky::Color m_MasterColor{0.0f, 1.0f, 0.0f, 1.0f};
    sky::Color m_SlaveColor{0.5f, 0.5f, 0.5f, 1.0f};
    sky::Ref<sky::Image> m_MasterBackground;
    sky::Ref<sky::Image> m_SlaveBackground;
    sky::Ref<sky::SceneObject> Content;
    sky::Ref<sky::SceneObject> HeaderContent;
    sky::Ref<sky::Text> HeaderText;
    sky::Ref<sky::Text> MessageText;
    sky::Ref<sky::Button> YesButton;

    void Awake() override;
    void OnDestroy() override;

    // Shows the dialog: the header (upper-cased; its area hidden when none), the message and the answers.
    void DisplayOffer(const std::optional<std::string>& header, const std::string& message,
                      std::function<void()> onYesAction, bool revertButtonsColor = false,
                      std::function<void()> onNoAction = {}, bool disableYesBitton = false);
    void DisplayOffer(const std::string& message, std::function<void()> onYesAction) {
        DisplayOffer(std::nullopt, message, std::move(onYesAction));
    }
    // Each runs its answer's action (while the game is still paused), then hides the dialog.
    void YesClick();
    void NoClick();
    // Resumes the game when this dialog paused it, hides the dialog and forgets both answers.
    void HidePanel();

    bool IsShown() const { return m_shown; }
    bool TimeWasFrozen() const { return timeWasFrozen; }

private:
    void Answer(std::function<void()> action);

    static inline SceneInstance<UniversalYesNoPanel> s_instance;
    std::function<void()> currentYesAction, currentNoAction;
    bool m_shown = false;
    bool timeWasFrozen = false;
};

} // namespace Game::UI
