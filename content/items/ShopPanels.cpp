/*
 * Builds the shop screen in code and hands its parts to the shop manager through `Links`.
 * `PlaceShopScreen` picks the parent: a menu panel with buttons to open and leave it when the
 * game's interface exists, otherwise a hidden holder under the shop. `BuildShopPanels` then makes
 * the tabs, lists, information panels, action buttons and slot dialogs, binding clicks to methods
 * by name. The lists are filled later by a one-shot generator, which needs its shop reference set
 * before it wakes. The templates for tabs, lists and entries are registered at the end and reach
 * the shop as names.
 */
#include "content/items/ShopPanels.h"

#include "character/UpgradeManager.h"
#include "combat/WeaponSlotButtons.h"
#include "content/Content.h"
#include "content/combat/Weapons.h"
#include "content/scenes/SceneKit.h"
#include "content/ui/Widgets.h"
#include "frontend/BuyButtonView.h"
#include "frontend/MenuPanelManager.h"
#include "frontend/StatView.h"
#include "frontend/UIGame.h"
#include "items/ShopElements.h"
#include "items/ShopInfoPanels.h"
#include "items/ShopManager.h"
#include "items/SlotDialogs.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelAnimation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <any>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace content {

using namespace sky;
using namespace Game::Shop;

namespace {

constexpr const char* StatRowTemplate = "ShopStatRow";
constexpr const char* ShopListsGeneratorName = "ShopListsGenerator";

SceneObject* Box(const std::string& name, SceneObject* parent) {
    return RectTransform::Create(name, parent)->sceneObject();
}
// Returns the new component rather than its object, so the result can go straight into a panel's
// field.
template <class T> T* BoxWith(const std::string& name, SceneObject* parent) {
    return Box(name, parent)->AddComponent<T>();
}

// Spans the anchors' rectangle, inset by the offsets.
SceneObject* Stretch(SceneObject* o, Vector2 offsetMin, Vector2 offsetMax, Vector2 anchorMin = {0.0f, 0.0f},
                     Vector2 anchorMax = {1.0f, 1.0f}) {
    auto* rt = o->GetComponent<RectTransform>();
    // The anchors go first because the offsets are measured from them: the minimum from the lower
    // left anchor, the maximum from the upper right, where negative values move inwards.
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return o;
}

// Centred at `position` from the parent's lower right corner.
void Corner(SceneObject* o, Vector2 position) {
    // Leaves the size alone, so the caller or the button's builder has to set it. Negative x moves
    // left from the corner, positive y moves up.
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetAnchoredPosition(position);
}

// Takes no touches, so a picture laid over a button does not block it.
Image* Picture(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position = {0.0f, 0.0f}) {
    auto* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* image = rt->sceneObject()->AddComponent<Image>();
    image->raycastTarget = false;
    return image;
}

// A tap target of the given size that calls "OnClick" on its own object.
Image* Tappable(SceneObject& o, Vector2 size) {
    // The image is almost transparent but remains the touch target. The click names the object and
    // a method, and the templates using this add the component that answers to "OnClick"
    // afterwards.
    o.AddComponent<RectTransform>()->SetSizeDelta(size);
    auto* image = o.AddComponent<Image>();
    image->color = Color(1.0f, 1.0f, 1.0f, 0.05f);
    auto* button = o.AddComponent<Button>();
    button->targetGraphic = image;
    button->onClick.Bind(&o, "OnClick");
    return image;
}

// Called on each build of the information area, hence the check: a second shop screen reuses the
// template already registered.
void RegisterStatRow() {
    if (Engine::HasTemplate(StatRowTemplate)) return;
    Engine::RegisterTemplate(StatRowTemplate, [](SceneObject& o) {
        o.AddComponent<RectTransform>();
        auto* view = o.AddComponent<StatView>();
        view->m_Icon = BoxWith<Image>("Icon", &o);
        view->m_StatName = Label("Name", &o, "");
        view->m_Slider = BoxWith<Slider>("Bar", &o);
    });
}

// Makes the parts the information panels have in common and leaves the panel switched off. The
// caller goes on adding the parts of its own kind while it is hidden.
template <class T> T* InfoPanel(const std::string& name, SceneObject* area, ItemsTypes type) {
    SceneObject* object = Box(name, area);
    T* panel = object->AddComponent<T>();
    panel->Type = type;
    panel->ItemName = Label("Name", object, "");
    panel->Description = Label("Description", object, "");
    object->SetActive(false);
    return panel;
}

// Adds the arrow and the part it folds out. The arrow calls the panel object, not itself, so
// `fold` has to belong to a component on `panel`.
void Fold(FoldOutBlock& fold, SceneObject* panel) {
    SceneObject* arrow = Box("Arrow", panel);
    arrow->AddComponent<Image>();
    arrow->AddComponent<Button>()->onClick.Bind(panel, "ShowFullInfoToggle");
    fold.m_Arrow = arrow;
    fold.m_FullInfoPanel = BoxWith<CanvasGroup>("FullInfo", panel);
}

// Fills `Links.InfoPanelManager` and `Links.InfoRequirementPanel` as it goes. The returned area
// has no position yet; the caller stretches it into place.
SceneObject* BuildInfoArea(SceneObject* screen, ShopManager* shop) {
    RegisterStatRow();
    SceneObject* area = Box("InfoArea", screen);
    auto* manager = area->AddComponent<ShopInfoPanelManager>();

    // Kept out of the list below and given to the manager separately as its default, which is why
    // its type is `None`.
    auto* def = InfoPanel<ShopInfoPanelDefault>("DefaultInfo", area, ItemsTypes::None);
    def->m_Icon = BoxWith<Image>("Icon", def->sceneObject());
    Fold(def->fold, def->sceneObject());

    auto* ammo = InfoPanel<ShopInfoPanelAmmo>("AmmoInfo", area, ItemsTypes::PatronContainer);
    ammo->m_Icon = BoxWith<Image>("Icon", ammo->sceneObject());
    ammo->AmmoTypeText = Label("AmmoType", ammo->sceneObject(), "");
    ammo->CurrAmmoAmountText = Label("Amount", ammo->sceneObject(), "");
    Fold(ammo->fold, ammo->sceneObject());

    auto* power = InfoPanel<ShopInfoPanelPowerUp>("PowerUpInfo", area, ItemsTypes::PowerUp);
    power->RemainingTimeSlider = BoxWith<Slider>("RemainingTime", power->sceneObject());
    power->RemainingCooldownSlider = BoxWith<Slider>("RemainingCooldown", power->sceneObject());

    std::vector<Ref<ShopInfoPanel>> panels = {ammo, power};
    // Clothes and accessories use the same panel class, so `Type` is what tells the two panels
    // apart.
    for (ItemsTypes kind : {ItemsTypes::Clothes, ItemsTypes::Accessory}) {
        auto* skin = InfoPanel<ShopInfoPanelSkin>(
            kind == ItemsTypes::Clothes ? "ClothesInfo" : "AccessoryInfo", area, kind);
        skin->m_Icon = BoxWith<Image>("Icon", skin->sceneObject());
        skin->m_StatViewPrefab = StatRowTemplate;
        skin->m_StatViewHolder = RectTransform::Create("Stats", skin->sceneObject());
        // Made anew on each pass, so the clothes and accessory panels do not share one list of
        // stats.
        skin->m_StatDefenitions = std::make_shared<StatIconList>();
        for (const auto& [stat, name, min, max] :
             {std::tuple{StatsList::Health, "Health", 0.0f, 100.0f},
              std::tuple{StatsList::Stamina, "Stamina", 0.0f, 100.0f},
              std::tuple{StatsList::MeleeWeaponDamage, "Melee damage", 0.0f, 50.0f}})
            skin->m_StatDefenitions->Add(
                StatIcon{"Stat" + std::string(EnumName(stat)), stat, name, min, max});
        Fold(skin->fold, skin->sceneObject());
        panels.push_back(skin);
    }

    auto* vehicle = InfoPanel<ShopInfoPanelVehicle>("VehicleInfo", area, ItemsTypes::Vehicle);
    vehicle->m_Icon = BoxWith<Image>("Icon", vehicle->sceneObject());
    vehicle->m_MaxSpeedSlider = BoxWith<Slider>("MaxSpeed", vehicle->sceneObject());
    vehicle->m_AccelerationSlider = BoxWith<Slider>("Acceleration", vehicle->sceneObject());
    Fold(vehicle->fold, vehicle->sceneObject());
    panels.push_back(vehicle);

    auto* weapon = InfoPanel<ShopInfoPanelWeapons>("WeaponInfo", area, ItemsTypes::Weapon);
    SceneObject* w = weapon->sceneObject();
    weapon->m_Icon = BoxWith<Image>("Icon", w);
    weapon->DamageSlider = BoxWith<Slider>("Damage", w);
    weapon->AttackSpeedSlider = BoxWith<Slider>("AttackSpeed", w);
    weapon->DefenceIgnorenceText = Label("DefenceIgnorence", w, "");
    weapon->DamageTypeText = Label("DamageType", w, "");
    weapon->AmmoTypeContainer = Box("AmmoType", w);
    weapon->AmmoTypeText = Label("Text", weapon->AmmoTypeContainer.Get(), "");
    weapon->m_AmmoCount = Box("AmmoCount", w);
    weapon->m_AmmoIcon = BoxWith<Image>("Icon", weapon->m_AmmoCount.Get());
    weapon->m_AmmoCountLabel = Label("Count", weapon->m_AmmoCount.Get(), "");
    Fold(weapon->fold, w);
    panels.push_back(weapon);

    manager->DefaultInfoPanelPrefab = def;
    // The list is moved away here, so any further panel has to be added above this line.
    manager->InfoPanelsPrefabs = std::move(panels);
    shop->Links.InfoPanelManager = manager;

    SceneObject* strip = Box("Requirement", area);
    // The component sits on the strip while its contents lie under the "Slide" child. Both jump
    // buttons therefore name the strip as their target, though they are placed inside the VIP and
    // level boxes.
    auto* requirement = strip->AddComponent<ShopInfoRequirementPanel>();
    requirement->m_CanvasPanel = strip->AddComponent<CanvasGroup>();
    requirement->m_Panel = Box("Slide", strip);
    SceneObject* slide = requirement->m_Panel.Get();
    requirement->m_VIPObject = Box("Vip", slide);
    requirement->m_VIPText = Label("Text", requirement->m_VIPObject.Get(), "");
    BoundButton("JumpToVIP", requirement->m_VIPObject.Get(), "VIP", strip, "JumpToVIP");
    requirement->m_SeparatorObject = Box("Separator", slide);
    requirement->m_LvlObject = Box("Lvl", slide);
    requirement->m_LvlText = Label("Text", requirement->m_LvlObject.Get(), "");
    BoundButton("JumpToExp", requirement->m_LvlObject.Get(), "LVL", strip, "JumpToExp");
    shop->Links.InfoRequirementPanel = requirement;
    return area;
}

// Makes one button for each index from `first` up to, but not including, `first + count`.
// `DialogHelpers` keeps them in that order, which lets callers adjust the slots afterwards by
// position. The dialog is left switched off.
template <class Dialog, class SlotButton>
Dialog* SlotDialog(const std::string& name, SceneObject* placeholder, std::vector<ItemsTypes> kinds,
                   int first, int count) {
    SceneObject* object = Box(name, placeholder);
    auto* dialog = object->AddComponent<Dialog>();
    dialog->DialogPanelTypes = std::move(kinds);
    BoundButton("Close", object, "X", object, "Deinit");
    for (int i = first; i < first + count; ++i) {
        auto* rt = RectTransform::Create("Slot" + std::to_string(i), object);
        rt->SetSizeDelta({120.0f, 120.0f});
        // Centres the row on the dialog whatever the count. Eight slots run from -3.5 * 140 = -490
        // to 490, and buttons 120 wide leave gaps of 20.
        rt->SetAnchoredPosition({(static_cast<float>(i - first) - (count - 1) * 0.5f) * 140.0f, 0.0f});
        auto* image = rt->sceneObject()->AddComponent<Image>();
        auto* button = rt->sceneObject()->AddComponent<Button>();
        button->targetGraphic = image;
        button->onClick.Bind(rt->sceneObject(), "OnClick");
        // The helper is a second component on the button's object, where the click bound above
        // looks for "OnClick".
        auto* slot = rt->sceneObject()->template AddComponent<SlotButton>();
        slot->DialogPanel = dialog;
        slot->SlotIndex = i;
        slot->Button = button;
        slot->ButtonIcon = image;
        slot->ItemIcon = BoxWith<Image>("Item", rt->sceneObject());
        slot->EmptySlotIcon = "EmptySlot";
        slot->AvailavleColor = Color::White();
        slot->NotAvailavleColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
        slot->HighlightedColor = Color(1.0f, 0.85f, 0.2f, 1.0f);
        dialog->DialogHelpers.push_back(slot);
    }
    object->SetActive(false);
    return dialog;
}

// A highlight ring over `target`, hidden until a tutorial lights it.
SceneObject* Mark(const std::string& name, SceneObject* target, Vector2 size) {
    // As a child of its target the ring moves with it and is hidden with it, and it does not catch
    // the touch meant for the button below.
    Image* ring = Picture(name, target, size);
    ring->sprite = "UI/HighlightRing";
    ring->color = Color(1.0f, 0.85f, 0.2f, 1.0f);
    ring->sceneObject()->SetActive(false);
    return ring->sceneObject();
}

// On the shop's panel: the panel opening and closing opens and closes the shop screen.
class ShopPanelToggle : public Component {
public:
    Ref<ShopManager> shop;
    // The reference is resolved on each call, so a panel without a shop simply opens and closes
    // with nothing else happening.
    void OnEnable() override {
        if (ShopManager* s = shop.Get()) s->Enable();
    }
    void OnDisable() override {
        if (ShopManager* s = shop.Get()) s->Disable();
    }
};

// Runs the content tool that builds the shop's lists from the registry as the shop's root wakes: every
// item is awake by then, and the shop, placed after it, reads the lists as it starts.
class ShopListsGenerator : public Component {
public:
    // Empty when the object is created; `PlaceShopScreen` fills it in, and has to do so before the
    // root wakes.
    Ref<ShopManager> shop;
    void Awake() override {
        if (ShopManager* s = shop.Get()) s->GenerateUI();
        // The object removes itself after this single run, even when no shop was set, so the lists
        // are not generated a second time from here.
        Engine::Get().Destroy(sceneObject());
    }
};

} // namespace

// Needs `shop->ShopIcons` to be set already, since the equip button takes its caption from it. The
// sections are created from back to front, beginning with the backdrop and ending with the
// dialogs, so moving one changes what covers what.
void BuildShopPanels(SceneObject* screenParent, ShopManager* shop) {
    SceneObject* screen = Stretch(Box("ShopScreen", screenParent), {0.0f, 0.0f}, {0.0f, 0.0f});
    SceneObject* shopObject = shop->sceneObject();

    // The backdrop the preview room fades over its camera's jumps; it never takes a touch.
    auto* background = Stretch(Box("Background", screen), {0.0f, 0.0f}, {0.0f, 0.0f})->AddComponent<Image>();
    // Starts fully transparent, so the screen shows no backdrop until something raises the alpha.
    background->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    background->raycastTarget = false;
    shop->Links.Background = background;

    // The tabs down the left side, the open tab's entries beside them.
    SceneObject* tabs = Box("Categories", screen);
    // Both x anchors are 0, so the x offsets are plain positions: a column from 20 to 280, 260
    // wide. In height it follows the screen, less 20 below and 120 above.
    Stretch(tabs, {20.0f, 20.0f}, {280.0f - 0.0f, -120.0f}, {0.0f, 0.0f}, {0.0f, 1.0f});
    auto* column = tabs->AddComponent<VerticalLayoutGroup>();
    column->spacing = 4.0f;
    // Without forced expansion the tabs keep their own size instead of spreading over the column.
    // A tab 76 high plus the spacing of 4 takes 80.
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    shop->Links.Categories = tabs;
    SceneObject* lists = Box("Elements", screen);
    // From 300 to 1000, beginning 20 to the right of the tabs. The 700 in width hold a row of
    // three entries: 3 * 220 plus two gaps of 10 is 680.
    Stretch(lists, {300.0f, 20.0f}, {1000.0f, -120.0f}, {0.0f, 0.0f}, {0.0f, 1.0f});
    shop->Links.Elements = lists;
    shop->BlankCategory = ShopTemplates::Category;
    shop->BlankContainer = ShopTemplates::Container;
    shop->BlankElement = ShopTemplates::Element;

    SceneObject* area = BuildInfoArea(screen, shop);
    // Anchored by fractions, so it scales with the screen. On a parent of 1920 by 1080 it spans x
    // from 1056 to 1900 and y from 378 to 960.
    Stretch(area, {0.0f, 0.0f}, {-20.0f, -120.0f}, {0.55f, 0.35f}, {1.0f, 1.0f});

    // The buttons under the information, bottom right.
    BuyButtonView* buy = BuildBuyButton("BuyButton", screen);
    Corner(buy->sceneObject(), {-220.0f, 90.0f});
    // The click goes to the shop's object, not to the button's view. The button begins hidden, as
    // do the other action buttons below.
    buy->m_Button->onClick.Bind(shopObject, "BuySelectedItem");
    buy->sceneObject()->SetActive(false);
    shop->Links.BuySelectedItemButton = buy;
    BuyButtonView* ammo = BuildBuyButton("BuyAmmoButton", screen);
    Corner(ammo->sceneObject(), {-600.0f, 90.0f});
    ammo->m_Button->onClick.Bind(shopObject, "BuyWeaponAmmoItem");
    ammo->sceneObject()->SetActive(false);
    shop->Links.BuySelectedItemAmmoButton = ammo;
    // This button is linked as an object plus its label, so the shop can change the caption apart
    // from showing or hiding the button.
    Button* equip = BoundButton("EquipButton", screen, shop->ShopIcons.Equip, shopObject, "Equip");
    Corner(equip->sceneObject(), {-220.0f, 230.0f});
    equip->sceneObject()->SetActive(false);
    shop->Links.EquipButton = equip->sceneObject();
    // Relies on `BoundButton` naming its caption child "Text"; another name there would break this
    // chain.
    shop->Links.EquipButtonLabel = equip->sceneObject()->FindChild("Text")->GetComponent<Text>();
    // Respawning the garage vehicle is the garage's to bind.
    auto* reset = RectTransform::Create("ResetVehicleButton", screen);
    reset->SetSizeDelta({360.0f, 120.0f});
    reset->sceneObject()->AddComponent<Button>()->targetGraphic = reset->sceneObject()->AddComponent<Image>();
    Label("Text", reset->sceneObject(), "RESET VEHICLE");
    // Centred 380 to the left of the equip button and at the same height; being 360 wide, it spans
    // -780 to -420 from the right edge.
    Corner(reset->sceneObject(), {-600.0f, 230.0f});
    reset->sceneObject()->SetActive(false);
    shop->Links.ResetVehicleButton = reset->sceneObject();

    // The slot dialogs lie over everything else; their placeholder takes the touches around them.
    SceneObject* placeholder = Stretch(Box("DialogPlaceholder", screen), {0.0f, 0.0f}, {0.0f, 0.0f});
    placeholder->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    // Starting at `Melee` makes each button's `SlotIndex` the hero slot itself, the last one being
    // `Count - 1`.
    auto* weapons = SlotDialog<WeaponDialogPanel, DialogWeaponSlotHelper>(
        "WeaponDialog", placeholder, {ItemsTypes::Weapon}, HeroSlots::Melee,
        HeroSlots::Count - HeroSlots::Melee);
    auto* powers = SlotDialog<SuperPowerDialogPanel, DialogSuperpowerSlotHelper>(
        "SuperPowerDialog", placeholder, {ItemsTypes::Ability}, 0, 8);
    // Renumbers the eight slots into two groups, each counted from 0: three active ones, then five
    // that are not. The sixth button, i = 5, becomes slot 2 of the second group.
    for (size_t i = 0; i < powers->DialogHelpers.size(); ++i) {
        auto* slot = static_cast<DialogSuperpowerSlotHelper*>(powers->DialogHelpers[i].Get());
        slot->Active = i < 3;
        slot->SlotIndex = i < 3 ? static_cast<int>(i) : static_cast<int>(i) - 3;
    }
    // Button i dresses the slot at position i. The count is taken from this array, so adding a
    // slot here also adds its button.
    const SkinSlot outfit[] = {SkinSlot::Head,   SkinSlot::Body,  SkinSlot::Arms, SkinSlot::Hands,
                               SkinSlot::Thighs, SkinSlot::Foots, SkinSlot::Hat,  SkinSlot::Glass};
    auto* skins = SlotDialog<SkinDialogPanel, DialogSkinSlotHelper>(
        "SkinDialog", placeholder, {ItemsTypes::Clothes, ItemsTypes::Accessory}, 0,
        static_cast<int>(std::size(outfit)));
    // The cast holds because `SlotDialog` was instantiated with this helper class and adds no
    // other kind to the list.
    for (size_t i = 0; i < std::size(outfit); ++i)
        static_cast<DialogSkinSlotHelper*>(skins->DialogHelpers[i].Get())->SlotType = outfit[i];
    // The dialogs are switched off themselves as well, so showing one takes both the placeholder
    // and that dialog being on.
    placeholder->SetActive(false);
    shop->Links.DialogPanelPlaceholder = placeholder;
    shop->Links.DialogPanelPrefabs = {weapons, powers, skins};
}

// Only puts the generator under the root, with no shop yet. `PlaceShopScreen` later finds it by
// the same name constant.
void AddShopListsGenerator(SceneObject* shopRoot) {
    SceneObject::Create(ShopListsGeneratorName, shopRoot)->AddComponent<ShopListsGenerator>();
}

// Returns the object that holds the screen: the menu panel, or the hidden holder when there is no
// interface. It needs to run before the root wakes if the generator is to find its shop.
SceneObject* PlaceShopScreen(SceneObject* shopRoot, ShopManager* shop) {
    // A root without a generator is accepted; the screen is then built without lists being
    // generated from here.
    if (SceneObject* generator = shopRoot->FindChild(ShopListsGeneratorName))
        if (auto* tool = generator->GetComponent<ShopListsGenerator>()) tool->shop = shop;

    // Each link of the chain may be missing: the interface, its panel manager or the first panel.
    // Any gap leaves `hud` null and leads to the holder below.
    Game::UI::UIGame* ui = Game::UI::UIGame::Instance();
    MenuPanelManager* panels = ui ? ui->PanelManager.Get() : nullptr;
    SceneObject* hud = panels ? panels->FirstOpen.Get() : nullptr;
    if (!hud) {
        // Without the game's interface the screen waits hidden under the shop.
        SceneObject* holder = Box("ShopPanel", shopRoot);
        // Hidden before the screen is built inside it. This path adds no toggle, no open or exit
        // button and no tutorial marks.
        holder->SetActive(false);
        BuildShopPanels(holder, shop);
        return holder;
    }
    SceneObject* panel = Panel("ShopPanel", panels->sceneObject(), false);
    PanelAnimation::AddTo(panel);
    BuildShopPanels(panel, shop);
    // Added after `BuildShopPanels`, so the shop's links are complete by the time opening the
    // panel enables it.
    panel->AddComponent<ShopPanelToggle>()->shop = shop;

    Button* open = BoundButton("ShopButton", hud, "SHOP", panels->sceneObject(), "OpenPanel");
    // `BoundButton` has already bound "OpenPanel" without an argument. That binding is dropped
    // first, or one click would make two calls, one of them naming no panel.
    open->onClick.ClearBindings();
    // The `std::any` holds a `Ref<SceneObject>`, not a raw pointer. It can only be read back as
    // that exact type, so the wrapper must not be simplified away.
    open->onClick.Bind(panels->sceneObject(), "OpenPanel", std::any(Ref<SceneObject>(panel)));
    auto* openRect = open->GetComponent<RectTransform>();
    openRect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    openRect->SetSizeDelta({240.0f, 100.0f});
    openRect->SetAnchoredPosition({-200.0f, -320.0f});
    Button* exit = BoundButton("ExitShopButton", panel, "BACK", panels->sceneObject(), "OpenPanel");
    exit->onClick.ClearBindings();
    // Leaving the shop means opening the first panel again through the same manager call; no
    // separate closing call is bound.
    exit->onClick.Bind(panels->sceneObject(), "OpenPanel", std::any(Ref<SceneObject>(hud)));
    auto* exitRect = exit->GetComponent<RectTransform>();
    exitRect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    exitRect->SetSizeDelta({240.0f, 80.0f});
    // Measured from the top left corner, the button covers 30 to 270 across and 20 to 100 down.
    // That keeps it inside the 120 left free above the tabs and lists.
    exitRect->SetAnchoredPosition({150.0f, -60.0f});

    // The marks a purchase tutorial lights.
    auto* highlights = Box("UIHighlights", panel->parent())->AddComponent<UIHighlightsManager>();
    // The rings are 20 larger than their buttons both ways, 260 by 120 around 240 by 100 here, so
    // 10 shows on each side.
    highlights->m_ShopButtons = {Mark("Highlight", open->sceneObject(), {260.0f, 120.0f})};
    highlights->m_ExitShopButton = Mark("Highlight", exit->sceneObject(), {260.0f, 100.0f});
    // Reads the buy button back from `Links`, so this has to come after `BuildShopPanels`.
    highlights->m_BuyShopButton =
        Mark("Highlight", shop->Links.BuySelectedItemButton->sceneObject(), {380.0f, 140.0f});
    highlights->m_DinamicHighLights = Mark("Pointer", panel, {120.0f, 120.0f});
    return panel;
}

} // namespace content

CONTENT_REGISTER {
    using namespace sky;
    using content::ShopTemplates;
    // A category tab: its back and its icon.
    Engine::RegisterTemplate(ShopTemplates::Category, [](SceneObject& o) {
        Image* back = content::Tappable(o, {240.0f, 76.0f});
        auto* tab = o.AddComponent<ShopCategory>();
        tab->Back = back;
        // The tab's left edge lies at -120 and the icon spans -112 to -48, leaving a margin of 8.
        tab->Icon = content::Picture("Icon", &o, {64.0f, 64.0f}, {-80.0f, 0.0f});
    });
    // A category's list: a viewport whose content lays the entries out in rows of three.
    Engine::RegisterTemplate(ShopTemplates::Container, [](SceneObject& o) {
        auto* rt = o.AddComponent<RectTransform>();
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // Together with the stretched anchors this gives the list the full size of its parent, so
        // the shop's "Elements" box decides how large it is.
        rt->SetSizeDelta({0.0f, 0.0f});
        auto* viewport = RectTransform::Create("Viewport", &o);
        viewport->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        viewport->SetSizeDelta({0.0f, 0.0f});
        // Cuts off rows that reach beyond the viewport, so a long list does not draw over the rest
        // of the screen.
        viewport->sceneObject()->AddComponent<RectMask>();
        auto* content = RectTransform::Create("Content", viewport->sceneObject());
        content->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        content->SetSizeDelta({0.0f, 0.0f});
        auto* grid = content->sceneObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {220.0f, 200.0f};
        grid->spacing = {10.0f, 10.0f};
        // A fixed column count makes further entries add rows downwards, whatever the width of the
        // content.
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
    });
    // An item entry: its back (which grows while selected), its icon and its sale badge.
    Engine::RegisterTemplate(ShopTemplates::Element, [](SceneObject& o) {
        // The touch image fills the whole cell and is separate from `Back`, so resizing the back
        // leaves the tap area as it is.
        content::Tappable(o, {220.0f, 200.0f});
        auto* entry = o.AddComponent<ShopItem>();
        // Smaller than the cell by 5 on each side, which together with the grid's spacing leaves
        // some room around it.
        entry->Back = content::Picture("Back", &o, {210.0f, 190.0f});
        entry->Icon = content::Picture("Icon", &o, {120.0f, 120.0f}, {0.0f, 10.0f});
        // Lies in the upper right of the back: its right edge is at 60 + 45 = 105, level with the
        // back's, and its top at 92 of 95.
        Image* badge = content::Picture("Sale", &o, {90.0f, 44.0f}, {60.0f, 70.0f});
        badge->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
        badge->sceneObject()->SetActive(false);
        // Linked as an object so that switching it also shows or hides the label, which is its
        // child.
        entry->SaleImage = badge->sceneObject();
        entry->SaleLabel = content::Label("Text", badge->sceneObject(), "");
    });
}
