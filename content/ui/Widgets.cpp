/*
 * Builds interface widgets in code rather than from stored layouts. Each builder creates a
 * rectangle under the parent it is given, adds images, labels and the widget's own component, then
 * stores those pieces in the component's fields, so the component needs no lookup by name. Two
 * small helpers place the icons and labels. The registration block at the end does the same work
 * for rows that are created by template name: its functions receive a bare object and fill it.
 * Labels start out empty, so text has to be set after building.
 */
#include "content/ui/Widgets.h"

#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "frontend/BonusInfoPrimitive.h"
#include "frontend/BuyButtonView.h"
#include "frontend/ClickableReverse.h"
#include "frontend/GameItemView.h"
#include "frontend/GifAnimator.h"
#include "frontend/StatView.h"
#include "frontend/UIDescriptor.h"
#include "frontend/VipLevelView.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Shader.h"

namespace content {

namespace {

// The image ignores raycasts, so an icon laid over a button leaves the tap to the button's own
// background.
sky::Image* Icon(const std::string& name, sky::SceneObject* parent, const sky::Vector2& position,
                 const sky::Vector2& size) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* image = rt->sceneObject()->AddComponent<sky::Image>();
    image->raycastTarget = false;
    return image;
}

// Relies on Label returning a text whose object has a RectTransform, since that is used without a
// check.
sky::Text* PlacedLabel(const std::string& name, sky::SceneObject* parent, const sky::Vector2& position,
                       const sky::Vector2& size) {
    auto* label = Label(name, parent, "");
    auto* rt = label->GetComponent<sky::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return label;
}

} // namespace

UIDescriptor* BuildTooltip(sky::SceneObject* canvas) {
    auto* rt = sky::RectTransform::Create("UIDescriptor", canvas);
    rt->SetSizeDelta({420.0f, 140.0f});
    auto* container = sky::RectTransform::Create("Container", rt->sceneObject());
    // Anchors from corner to corner with no size difference make the frame exactly as large as the
    // root, 420 by 140.
    container->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    container->SetSizeDelta({0.0f, 0.0f});
    // The frame only shows; taps go on to what it covers.
    container->sceneObject()->AddComponent<sky::Image>()->raycastTarget = false;
    auto* text = Label("DescriptionText", container->sceneObject(), "");
    auto* textRect = text->GetComponent<sky::RectTransform>();
    textRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With stretched anchors the size is a difference from the parent: 420 - 24 = 396 wide and 140
    // - 24 = 116 high, which leaves a margin around the text.
    textRect->SetSizeDelta({-24.0f, -24.0f});
    text->fontSize = 24;
    // Hiding the container and not the root keeps the object that carries the UIDescriptor active
    // while the tooltip is out of sight.
    container->sceneObject()->SetActive(false);

    auto* tooltip = rt->sceneObject()->AddComponent<UIDescriptor>();
    tooltip->Container = container;
    tooltip->DescriptionText = text;
    return tooltip;
}

// Black at half alpha dims the screen behind. `canvas` must be the very object that holds the
// Canvas component, because the overlay takes it as its raycaster.
ClickableReverse* BuildTutorialOverlay(sky::SceneObject* canvas) {
    auto* overlay = Panel("TutorialOverlay", canvas, false);
    overlay->GetComponent<sky::Image>()->color = {0.0f, 0.0f, 0.0f, 0.5f};
    auto* reverse = overlay->AddComponent<ClickableReverse>();
    reverse->RootRaycaster = canvas->GetComponent<sky::Canvas>();
    return reverse;
}

void AddSpinner(sky::SceneObject* panel) {
    auto* image = Icon("Spinner", panel, {0.0f, 0.0f}, {128.0f, 128.0f});
    auto* gif = image->sceneObject()->AddComponent<GifAnimator>();
    gif->m_TargetImage = image;
    // Frames Spinner_0 to Spinner_7 at 0.08 s apiece make one turn last 0.64 s.
    for (int i = 0; i < 8; ++i)
        gif->m_Images.push_back({"Spinner_" + std::to_string(i), 0.08f});
}

// The background stays open to raycasts, as it is what the player presses. Across the 360 units,
// measured from the centre, the icon covers -175 to -85, the price -70 to 110 and the currency 116
// to 164, so they don't overlap.
BuyButtonView* BuildBuyButton(const std::string& name, sky::SceneObject* parent) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetSizeDelta({360.0f, 120.0f});
    auto* background = rt->sceneObject()->AddComponent<sky::Image>();
    auto* button = rt->sceneObject()->AddComponent<sky::Button>();
    button->targetGraphic = background;
    auto* view = rt->sceneObject()->AddComponent<BuyButtonView>();
    view->m_Button = button;
    view->m_Icon = Icon("Icon", rt->sceneObject(), {-130.0f, 0.0f}, {90.0f, 90.0f});
    view->m_PriceLabel = PlacedLabel("Price", rt->sceneObject(), {20.0f, 0.0f}, {180.0f, 60.0f});
    view->m_CurrencyIcon = Icon("CurrencyIcon", rt->sceneObject(), {140.0f, 0.0f}, {48.0f, 48.0f});
    // Shares the icon's centre and width, and covers -56 to -24 in height, so it lies over the
    // icon's lower edge.
    view->m_StackLabel = PlacedLabel("Stack", rt->sceneObject(), {-130.0f, -40.0f}, {90.0f, 32.0f});
    return view;
}

// Positions count from the card's centre, with the top edge at 240. The parts stack downward
// without touching: level 155 to 225, money 75 to 125, experience 15 to 65, items -220 to -20.
VipLevelView* BuildLevelCard(const std::string& name, sky::SceneObject* parent) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetSizeDelta({360.0f, 480.0f});
    rt->sceneObject()->AddComponent<sky::Image>()->raycastTarget = false;
    auto* card = rt->sceneObject()->AddComponent<VipLevelView>();
    card->m_VipLevelLabel = PlacedLabel("Level", rt->sceneObject(), {0.0f, 190.0f}, {300.0f, 70.0f});
    card->m_MoneyBonusLabel = PlacedLabel("MoneyBonus", rt->sceneObject(), {0.0f, 100.0f}, {320.0f, 50.0f});
    card->m_ExpBonusLabel = PlacedLabel("ExpBonus", rt->sceneObject(), {0.0f, 40.0f}, {320.0f, 50.0f});
    auto* holder = sky::RectTransform::Create("UnlockedItems", rt->sceneObject());
    holder->SetSizeDelta({320.0f, 200.0f});
    holder->SetAnchoredPosition({0.0f, -120.0f});
    auto* content = sky::RectTransform::Create("Content", holder->sceneObject());
    content->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    card->m_UnlockedItemsHolder = holder->sceneObject();
    card->m_UnlockedItemsContent = content->sceneObject();
    // Switching off the holder hides the content beneath it too, so a card without unlocked items
    // shows no empty block.
    holder->sceneObject()->SetActive(false);
    return card;
}

} // namespace content

CONTENT_REGISTER {
    sky::Shader::Register(content::BlackWhiteShader);
    sky::Shader::Register(content::ShineShader);

    sky::Engine::RegisterTemplate(content::BonusInfoRowTemplate, [](sky::SceneObject& o) {
        // The template starts from a bare object, so the rectangle is added first. The label spans
        // -160 to 240 and ends exactly at the row's right edge.
        o.AddComponent<sky::RectTransform>()->SetSizeDelta({480.0f, 64.0f});
        auto* row = o.AddComponent<BonusInfoPrimitive>();
        row->m_Icon = content::Icon("Icon", &o, {-200.0f, 0.0f}, {56.0f, 56.0f});
        row->m_Label = content::PlacedLabel("Label", &o, {40.0f, 0.0f}, {400.0f, 56.0f});
    });
    sky::Engine::RegisterTemplate(content::GameItemViewTemplate, [](sky::SceneObject& o) {
        o.AddComponent<sky::RectTransform>()->SetSizeDelta({96.0f, 96.0f});
        auto* icon = o.AddComponent<sky::Image>();
        icon->raycastTarget = false;
        // The icon is the image on the root itself, so resizing the view resizes the picture.
        o.AddComponent<GameItemView>()->m_Icon = icon;
    });
    sky::Engine::RegisterTemplate(content::StatViewTemplate, [](sky::SceneObject& o) {
        o.AddComponent<sky::RectTransform>()->SetSizeDelta({560.0f, 64.0f});
        auto* view = o.AddComponent<StatView>();
        // Left to right in a half-width of 280: icon -268 to -212, name -190 to 10, bar 10 to 270.
        // A wider name would run into the bar.
        view->m_Icon = content::Icon("Icon", &o, {-240.0f, 0.0f}, {56.0f, 56.0f});
        view->m_StatName = content::PlacedLabel("Name", &o, {-90.0f, 0.0f}, {200.0f, 56.0f});
        auto* bar = sky::RectTransform::Create("Bar", &o);
        bar->SetSizeDelta({260.0f, 24.0f});
        bar->SetAnchoredPosition({140.0f, 0.0f});
        auto* slider = bar->sceneObject()->AddComponent<sky::Slider>();
        // The slider serves as a gauge, so the player can't drag it.
        slider->SetInteractable(false);
        view->m_Slider = slider;
    });
}
