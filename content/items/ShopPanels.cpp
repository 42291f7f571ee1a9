#include "content/items/ShopPanels.h"

#include "character/UpgradeManager.h"
#include "combat/WeaponSlotButtons.h"
#include "content/combat/Weapons.h"
#include "content/scenes/SceneKit.h"
#include "frontend/StatView.h"
#include "items/ShopInfoPanels.h"
#include "items/ShopManager.h"
#include "items/SlotDialogs.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace content {

using namespace sky;
using namespace Game::Shop;

namespace {

constexpr const char* StatRowTemplate = "ShopStatRow";

SceneObject* Box(const std::string& name, SceneObject* parent) {
    return RectTransform::Create(name, parent)->sceneObject();
}
template <class T> T* BoxWith(const std::string& name, SceneObject* parent) {
    return Box(name, parent)->AddComponent<T>();
}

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

template <class T> T* InfoPanel(const std::string& name, SceneObject* area, ItemsTypes type) {
    SceneObject* object = Box(name, area);
    T* panel = object->AddComponent<T>();
    panel->Type = type;
    panel->ItemName = Label("Name", object, "");
    panel->Description = Label("Description", object, "");
    object->SetActive(false);
    return panel;
}

void Fold(FoldOutBlock& fold, SceneObject* panel) {
    SceneObject* arrow = Box("Arrow", panel);
    arrow->AddComponent<Image>();
    arrow->AddComponent<Button>()->onClick.Bind(panel, "ShowFullInfoToggle");
    fold.m_Arrow = arrow;
    fold.m_FullInfoPanel = BoxWith<CanvasGroup>("FullInfo", panel);
}

void BuildInfoArea(SceneObject* screen) {
    RegisterStatRow();
    SceneObject* area = Box("InfoArea", screen);
    auto* manager = area->AddComponent<ShopInfoPanelManager>();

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
    for (ItemsTypes kind : {ItemsTypes::Clothes, ItemsTypes::Accessory}) {
        auto* skin = InfoPanel<ShopInfoPanelSkin>(
            kind == ItemsTypes::Clothes ? "ClothesInfo" : "AccessoryInfo", area, kind);
        skin->m_Icon = BoxWith<Image>("Icon", skin->sceneObject());
        skin->m_StatViewPrefab = StatRowTemplate;
        skin->m_StatViewHolder = RectTransform::Create("Stats", skin->sceneObject());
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
    manager->InfoPanelsPrefabs = std::move(panels);
    manager->Init();

    SceneObject* strip = Box("Requirement", area);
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
}

template <class Dialog, class SlotButton>
Dialog* SlotDialog(const std::string& name, SceneObject* placeholder, std::vector<ItemsTypes> kinds,
                   int first, int count) {
    SceneObject* object = Box(name, placeholder);
    auto* dialog = object->AddComponent<Dialog>();
    dialog->DialogPanelTypes = std::move(kinds);
    BoundButton("Close", object, "X", object, "Deinit");
    for (int i = first; i < first + count; ++i) {
        auto* rt = RectTransform::Create("Slot" + std::to_string(i), object);
        auto* image = rt->sceneObject()->AddComponent<Image>();
        auto* button = rt->sceneObject()->AddComponent<Button>();
        button->targetGraphic = image;
        button->onClick.Bind(rt->sceneObject(), "OnClick");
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

} // namespace

void BuildShopPanels(SceneObject* shopRoot, ShopManager* shop) {
    SceneObject* screen = Box("ShopScreen", shopRoot);
    BuildInfoArea(screen);

    SceneObject* placeholder = Box("DialogPlaceholder", screen);
    auto* weapons = SlotDialog<WeaponDialogPanel, DialogWeaponSlotHelper>(
        "WeaponDialog", placeholder, {ItemsTypes::Weapon}, HeroSlots::Melee,
        HeroSlots::Count - HeroSlots::Melee);
    auto* powers = SlotDialog<SuperPowerDialogPanel, DialogSuperpowerSlotHelper>(
        "SuperPowerDialog", placeholder, {ItemsTypes::Ability}, 0, 8);
    for (size_t i = 0; i < powers->DialogHelpers.size(); ++i) {
        auto* slot = static_cast<DialogSuperpowerSlotHelper*>(powers->DialogHelpers[i].Get());
        slot->Active = i < 3;
        slot->SlotIndex = i < 3 ? static_cast<int>(i) : static_cast<int>(i) - 3;
    }
    const SkinSlot outfit[] = {SkinSlot::Head,   SkinSlot::Body,  SkinSlot::Arms, SkinSlot::Hands,
                               SkinSlot::Thighs, SkinSlot::Foots, SkinSlot::Hat,  SkinSlot::Glass};
    auto* skins = SlotDialog<SkinDialogPanel, DialogSkinSlotHelper>(
        "SkinDialog", placeholder, {ItemsTypes::Clothes, ItemsTypes::Accessory}, 0,
        static_cast<int>(std::size(outfit)));
    for (size_t i = 0; i < std::size(outfit); ++i)
        static_cast<DialogSkinSlotHelper*>(skins->DialogHelpers[i].Get())->SlotType = outfit[i];
    placeholder->SetActive(false);

    shop->Links.DialogPanelPlaceholder = placeholder;
    shop->Links.DialogPanelPrefabs = {weapons, powers, skins};
    // Nothing opens the screen yet; its panels wait hidden.
    screen->SetActive(false);
}

} // namespace content
