/*
 * Builds the shop's level and VIP offers and the menu's credits panel, and connects them to the
 * code that shows them. Both offers come from one template function that creates the shared layout
 * around a view component; BuildProgressionPanels then sets what differs and hands each panel to
 * the ShopManager, which also receives the close clicks. The credits panel is opened and left
 * through the menu's panel manager and lists the stations of the process-wide radio list.
 */
#include "content/ui/ProgressionPanels.h"

#include "content/scenes/SceneKit.h"
#include "content/sound/SoundContent.h"
#include "content/ui/Widgets.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/ProgressionScreens.h"
#include "frontend/VipLevelView.h"
#include "items/GameItem.h"
#include "items/ShopManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <any>
#include <string>
#include <utility>

namespace content {

namespace {

// The experience of a level costs this much money a point.
constexpr int ExpPointPrice = 5;

// A bare rectangle without an image, used to give a label a position or to group parts that are
// switched together.
sky::SceneObject* Box(const std::string& name, sky::SceneObject* parent,
                      sky::Vector2 position = {0.0f, 0.0f}) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetAnchoredPosition(position);
    return rt->sceneObject();
}

// A button calling `handler` on `target` with a fixed argument.
void ArgumentButton(const std::string& name, sky::SceneObject* parent, const std::string& caption,
                    sky::SceneObject* target, const std::string& handler, std::any argument,
                    sky::Vector2 position) {
    sky::Button* button = BoundButton(name, parent, caption, target, handler);
    // BoundButton has already bound the handler without an argument. Left in place, that binding
    // would make a click call the handler twice, once without the value it needs.
    button->onClick.ClearBindings();
    button->onClick.Bind(target, handler, std::move(argument));
    button->GetComponent<sky::RectTransform>()->SetAnchoredPosition(position);
}

// The parts both offers share: the raise and maximum panels, the three cards, the price and the buy button.
template <class T> T* Offer(const std::string& name, sky::SceneObject* screen, const std::string& title) {
    // Created hidden; T has to provide the m_ members set below, and its Upgrade method answers
    // the buy button.
    sky::SceneObject* panel = Panel(name, screen, false);
    auto* view = panel->AddComponent<T>();
    Label("Title", Box("TitleBox", panel, {0.0f, 420.0f}), title);
    sky::SceneObject* raise = Box("RaisePanel", panel);
    view->m_VipRaisePanel = raise;
    view->m_CurrentVipView = BuildLevelCard("CurrentLevel", raise);
    view->m_NextVipView = BuildLevelCard("NextLevel", raise);
    view->m_AfterNextVipView = BuildLevelCard("AfterNextLevel", raise);
    // The type of `view` depends on T, so the compiler needs the `template` keyword to read the
    // angle bracket as a template argument. The cards stand 420 apart around the centre.
    view->m_CurrentVipView->template GetComponent<sky::RectTransform>()->SetAnchoredPosition(
        {-420.0f, 40.0f});
    view->m_NextVipView->template GetComponent<sky::RectTransform>()->SetAnchoredPosition({0.0f, 40.0f});
    view->m_AfterNextVipView->template GetComponent<sky::RectTransform>()->SetAnchoredPosition(
        {420.0f, 40.0f});
    sky::SceneObject* max = Box("MaxPanel", panel);
    Label("Text", max, "MAXIMUM LEVEL REACHED");
    // The raise panel and this one are alternatives, so the offer starts with the raise panel
    // showing.
    max->SetActive(false);
    view->m_VipMaxPanel = max;
    sky::SceneObject* holder = Box("UpgradeButtonHolder", panel, {0.0f, -330.0f});
    view->m_UpgradeButtonHolder = holder;
    // The handler is named on this panel, where the view sits, so the button of one offer cannot
    // trigger the other.
    view->m_UpgradeButton = BoundButton("UpgradeButton", holder, "BUY", panel, "Upgrade");
    view->m_UpgradeCostLabel = Label("Cost", Box("CostBox", holder, {0.0f, 90.0f}), "");
    view->m_GemIconId = "<sprite name=\"gem\">";
    view->m_MoneyIconId = "<sprite name=\"coin\">";
    view->m_GameItemViewObject = GameItemViewTemplate;
    return view;
}

} // namespace

// `shop` must not be null, and both offers are built at once because the shop keeps a reference to
// each.
void BuildProgressionPanels(sky::SceneObject* screen, ShopManager* shop,
                            std::vector<sky::Ref<GameItemBonus>> vipItems) {
    sky::SceneObject* shopObject = shop->sceneObject();
    auto* level = Offer<LevelViewController>("LevelPanel", screen, "BUY A LEVEL");
    // At 5 a point, a level that takes 200 points costs 1000, charged in money because the gem
    // price is off.
    level->m_ExpCost = ExpPointPrice;
    level->m_InGemCost = false;
    // Closing goes through the shop with a plain bool, the type std::any will hold; false asks it
    // to hide the panel.
    ArgumentButton("CloseButton", level->sceneObject(), "X", shopObject, "ActivateLevelPanel",
                   std::any(false), {760.0f, 420.0f});
    shop->BuyLevelPanel = level->sceneObject();

    auto* vip = Offer<VipViewController>("VipPanel", screen, "BECOME A VIP");
    // The list was taken by value, so it can be moved into the view without a second copy.
    vip->m_VipsGameItems = std::move(vipItems);
    ArgumentButton("CloseButton", vip->sceneObject(), "X", shopObject, "ActivateVipPanel", std::any(false),
                   {760.0f, 420.0f});
    shop->BuyVipPanel = vip->sceneObject();
}

void BuildCreditsPanel(MenuPanelManager* panels, sky::SceneObject* mainPanel) {
    sky::SceneObject* panelsObject = panels->sceneObject();
    sky::SceneObject* panel = Panel("CreditsPanel", panelsObject, false);
    auto* list = sky::RectTransform::Create("Content", panel);
    // Anchors at these fractions give the list 60% of the panel's width and 80% of its height:
    // 1152 by 864 on 1920 by 1080.
    list->SetAnchors({0.2f, 0.1f}, {0.8f, 0.9f});
    list->SetSizeDelta({0.0f, 0.0f});
    auto* rows = list->sceneObject()->AddComponent<sky::VerticalLayoutGroup>();
    rows->spacing = 8.0f;
    // Without this the layout would spread a short list over the whole height instead of packing
    // the rows 8 apart.
    rows->childForceExpandWidth = rows->childForceExpandHeight = false;
    auto* credits = panel->AddComponent<CreditsManager>();
    // Storing the address is fine because the list is kept for the life of the process.
    credits->m_StationList = &RadioStations();
    credits->m_Content = list->sceneObject();
    credits->m_StationViewObject = BonusInfoRowTemplate;
    credits->m_TrackViewObject = BonusInfoRowTemplate;
    // The button is made after the credits panel because its binding carries a Ref to it. The back
    // button does the reverse and opens the main panel again.
    ArgumentButton("CreditsButton", mainPanel, "CREDITS", panelsObject, "OpenPanel",
                   std::any(sky::Ref<sky::SceneObject>(panel)), {0.0f, -300.0f});
    ArgumentButton("BackButton", panel, "BACK", panelsObject, "OpenPanel",
                   std::any(sky::Ref<sky::SceneObject>(mainPanel)), {-700.0f, 440.0f});
}

} // namespace content
