/*
 * Fills the shop's info panels for the selected item and animates them. ShopInfoPanelManager keeps
 * one current panel, chosen by the item's type, and hands the item to its ShowInfo. That call
 * writes texts, icons and slider ranges at once, while the vehicle and weapon panels only store
 * targets that their Update eases the bars towards. Fold-out blocks and the requirement panel move
 * a progress value each Update and pass it through a curve. The animations run on unscaled time,
 * so slowing or pausing game time does not hold them up.
 */
#include "items/ShopInfoPanels.h"

#include "character/PlayerInfoManager.h"
#include "character/UpgradeManager.h"
#include "combat/Weapon.h"
#include "foundation/StringsUtility.h"
#include "frontend/StatView.h"
#include "items/GameItem.h"
#include "items/GameItemPowerUp.h"
#include "items/ItemsManager.h"
#include "items/ShopElements.h"
#include "items/ShopManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <cmath>
#include <sstream>

namespace Game::Shop {

namespace {

// An unset reference is skipped here and in the helpers below, so a panel may leave out any of
// these widgets.
void SetText(const sky::Ref<sky::Text>& text, const std::string& value) {
    if (sky::Text* t = text.Get()) t->text = value;
}

void SetIcon(const sky::Ref<sky::Image>& image, const std::string& sprite) {
    if (sky::Image* i = image.Get()) i->sprite = sprite;
}

void SetRange(const sky::Ref<sky::Slider>& slider, float max) {
    if (sky::Slider* s = slider.Get()) {
        s->SetMinValue(0.0f);
        s->SetMaxValue(max);
    }
}

void Show(const sky::Ref<sky::SceneObject>& object, bool shown) {
    if (sky::SceneObject* o = object.Get()) o->SetActive(shown);
}

// Shortest round-trip text of a float, as numbers are shown elsewhere ("25", "12.5").
std::string NumberText(float value) {
    // Default stream format: at most six significant digits and no trailing zeros, so small float
    // errors from a multiplication such as 0.1f * 100 do not show.
    std::ostringstream out;
    out << value;
    return out.str();
}

// The colour tags go through ToUpperText together with the label and value, so they reach the
// widget in capitals as well.
std::string Orange(const std::string& label, const std::string& value) {
    return ToUpperText(label + ": <color=orange>" + value + "</color>");
}

} // namespace

// Works on UTF-8 bytes without a locale: ASCII letters and two-byte Cyrillic are raised, and other
// bytes are copied unchanged, which keeps longer sequences intact.
std::string ToUpperText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            continue;
        }
        if (i + 1 < text.size() && (c == 0xD0 || c == 0xD1)) {
            // Two-byte Cyrillic: а..п (D0 B0..BF), р..я (D1 80..8F), ё (D1 91).
            const auto d = static_cast<unsigned char>(text[i + 1]);
            // Decodes the pair, shifts it and encodes it again, because the lead byte can change
            // too. For я, D1 8F gives 0x44F, less 0x20 is 0x42F, written as D0 AF; ё goes from
            // 0x451 to 0x401, D0 81. Capitals match neither range and come out as they were.
            unsigned code = ((c & 0x1Fu) << 6) | (d & 0x3Fu);
            if (code >= 0x430 && code <= 0x44F)
                code -= 0x20;
            else if (code >= 0x450 && code <= 0x45F)
                code -= 0x50;
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// A null item leaves the old texts in place. The derived panels call this first, so an item of the
// wrong kind still gets its name and description before they warn and return.
void ShopInfoPanel::ShowInfo(GameItem* incItem) {
    if (!incItem) return;
    SetText(ItemName, ToUpperText(incItem->ShopVariables.Name));
    SetText(Description, ToUpperText(incItem->ShopVariables.Description));
}

// Sets only progress and alpha; the panel's offset and the arrow follow at the next Step. The
// expand flag is untouched, so a block still marked as expanded starts opening again.
void FoldOutBlock::Reset() {
    m_AnimaitonProgress = 0.0f;
    if (sky::CanvasGroup* group = m_FullInfoPanel.Get()) group->SetAlpha(0.0f);
}

// The limit is tested before the step is added, so progress can pass 0 or 1 by up to one step.
// With speed 4 and frames of 0.1 s it runs 0.4, 0.8, 1.2 and stops there, so the curve is also
// asked for values slightly outside 0 to 1.
void FoldOutBlock::Step(float unscaledDelta) {
    if (m_ExpandFullInfo && m_AnimaitonProgress <= 1.0f)
        m_AnimaitonProgress += m_AnimationSpeed * unscaledDelta;
    else if (!m_ExpandFullInfo && m_AnimaitonProgress >= 0.0f)
        m_AnimaitonProgress -= m_AnimationSpeed * unscaledDelta;
    Apply(m_AlphaCurve.Evaluate(m_AnimaitonProgress));
}

// At v = 0 the panel is transparent and 50 units off to the side, at v = 1 opaque and in place; v
// = 0.5 leaves it 25 units away with the arrow halfway between its two rotations.
void FoldOutBlock::Apply(float v) {
    if (sky::CanvasGroup* group = m_FullInfoPanel.Get()) {
        group->SetAlpha(v);
        group->transform().SetLocalPosition({(1.0f - v) * 50.0f, 0.0f, 0.0f});
    }
    if (sky::SceneObject* arrow = m_Arrow.Get())
        arrow->transform().SetLocalRotation(sky::Quat::Slerp(sky::Quat::Euler(m_ArrowRotationNormal),
                                                             sky::Quat::Euler(m_ArrowRotationExpanded), v));
}

// Covers a share of the remaining distance each frame, so the bar slows as it nears the target.
// From 10 towards 50 with speed 5 and 0.1 s frames it goes to 30, then 40. The clamp keeps a long
// frame from overshooting.
void EaseSlider(sky::Slider* slider, float target, float speed, float unscaledDelta) {
    if (!slider) return;
    const float t = sky::Mathf::Clamp01(speed * unscaledDelta);
    slider->SetValue(slider->value() + (target - slider->value()) * t);
}

void ShopInfoPanelDefault::ShowInfo(GameItem* incItem) {
    // Only the flag changes; progress is kept, so a block left open by the previous item folds
    // away smoothly in Step.
    fold.m_ExpandFullInfo = false;
    ShopInfoPanel::ShowInfo(incItem);
    if (incItem) SetIcon(m_Icon, incItem->ShopVariables.ItemIcon);
}

void ShopInfoPanelDefault::Update() {
    fold.Step(sky::Time::unscaledDeltaTime());
}

void ShopInfoPanelAmmo::ShowInfo(GameItem* incItem) {
    ShopInfoPanelDefault::ShowInfo(incItem);
    auto* ammo = dynamic_cast<GameItemAmmo*>(incItem);
    if (!ammo) {
        sky::Log::Warning("Пытался показать инфо о патронах для неизвестного типа предмета.");
        return;
    }
    SetText(AmmoTypeText, Orange("AmmoType", sky::EnumName(ammo->AmmoType)));
    SetText(CurrAmmoAmountText,
            Orange("Current amount",
                   std::to_string(ShopManager::GetBIValue(ammo->ID, ammo->ShopVariables.gemPrice))));
}

void ShopInfoPanelPowerUp::ShowInfo(GameItem* incItem) {
    ShopInfoPanel::ShowInfo(incItem);
    auto* power = dynamic_cast<GameItemPowerUp*>(incItem);
    if (!power) {
        sky::Log::Warning("Пытался показать инфо PowerUp'а для неизвестного типа предмета.");
        return;
    }
    const int owned = ShopManager::GetBIValue(power->ID, power->ShopVariables.gemPrice);
    // The full bar stands for the time of all owned pieces together: a duration of 60 with 3 owned
    // gives a range of 0 to 180.
    SetRange(RemainingTimeSlider, static_cast<float>(power->Duration) * static_cast<float>(owned));
    if (sky::Slider* s = RemainingTimeSlider.Get()) s->SetValue(static_cast<float>(power->RemainingDuration));
    SetRange(RemainingCooldownSlider, static_cast<float>(power->Cooldawn));
    if (sky::Slider* s = RemainingCooldownSlider.Get())
        s->SetValue(static_cast<float>(power->RemainingCooldawn));
}

void ShopInfoPanelSkin::ShowInfo(GameItem* incItem) {
    fold.m_ExpandFullInfo = false;
    ShopInfoPanel::ShowInfo(incItem);
    // Old rows go before the kind check, so an item that is no skin leaves an empty list instead
    // of the last skin's stats. Children already being destroyed are not destroyed a second time.
    if (sky::RectTransform* holder = m_StatViewHolder.Get())
        for (sky::SceneObject* child : holder->sceneObject()->children())
            if (!child->IsDestroying()) sky::Destroy(child);
    auto* skin = dynamic_cast<GameItemSkin*>(incItem);
    if (!skin) {
        sky::Log::Warning("Пытался показать инфо о скине для неизвестного типа предмета.");
        return;
    }
    SetIcon(m_Icon, skin->ShopVariables.ItemIcon);
    sky::RectTransform* holder = m_StatViewHolder.Get();
    if (!holder || m_StatViewPrefab.empty()) return;
    for (const StatAttribute& attribute : skin->StatAttributes) {
        sky::SceneObject* row =
            sky::Instantiate(m_StatViewPrefab, sky::Vec3::zero, sky::Quat::Identity(), holder->sceneObject());
        StatView* view = row ? row->GetComponent<StatView>() : nullptr;
        if (!view) continue;
        // Without a definitions asset the row is still made, with the name, icon and range of a
        // default StatIcon.
        const StatIcon definition =
            m_StatDefenitions ? m_StatDefenitions->GetDefinition(attribute.statType) : StatIcon{};
        view->SetIcon(definition.icon);
        view->SetName(ToUpperText(definition.statShowName));
        view->SetSlider(definition.statMinBonusValue, definition.statMaxBonusValue);
        view->SetValue(attribute.value);
    }
}

void ShopInfoPanelSkin::Update() {
    fold.Step(sky::Time::unscaledDeltaTime());
}

void ShopInfoPanelVehicle::ShowInfo(GameItem* incItem) {
    fold.m_ExpandFullInfo = false;
    ShopInfoPanel::ShowInfo(incItem);
    auto* vehicle = dynamic_cast<GameItemVehicle*>(incItem);
    if (!vehicle) {
        sky::Log::Warning("Tried to show vehicle info for an unknown item kind.");
        return;
    }
    // The ranges come from class-wide maxima, not from this vehicle, so bars of different vehicles
    // can be compared. The two values are only stored as targets, and the bars slide on from where
    // the previous item left them.
    SetRange(m_MaxSpeedSlider, GameItemVehicle::maxSpeed());
    speed = vehicle->Speed();
    SetRange(m_AccelerationSlider, GameItemVehicle::maxAcceleration());
    acceleration = vehicle->Accelation();
    SetIcon(m_Icon, vehicle->ShopVariables.ItemIcon);
}

void ShopInfoPanelVehicle::Update() {
    const float dt = sky::Time::unscaledDeltaTime();
    EaseSlider(m_MaxSpeedSlider.Get(), speed, m_SliderFillSpeed, dt);
    EaseSlider(m_AccelerationSlider.Get(), acceleration, m_SliderFillSpeed, dt);
    fold.Step(dt);
}

void ShopInfoPanelWeapons::ShowInfo(GameItem* incItem) {
    fold.m_ExpandFullInfo = false;
    ShopInfoPanel::ShowInfo(incItem);
    auto* item = dynamic_cast<GameItemWeapon*>(incItem);
    // Stays null both for an item of another kind and for a weapon item without a prefab; either
    // way the bars keep easing towards the previous targets.
    const Weapon* weapon = item ? item->WeaponPrefab() : nullptr;
    if (!weapon) {
        sky::Log::Warning("Пытался показать инфо оружия для неизвестного типа предмета.");
        return;
    }
    const float maxDamage = GameItemWeapon::maxDamage();
    SetRange(DamageSlider, maxDamage);
    // Capped so that the target never lies beyond the end of the bar.
    damage = std::min(weapon->Damage, maxDamage);
    // A zero (or unset) delay would make an infinite bar: such a weapon shows an empty one instead.
    const float minDelay = GameItemWeapon::minAttackDelay();
    // Attack speed is the inverse of the delay, so the shortest delay sets the range. With a
    // minimum of 0.1 the bar ends at 10, and a weapon with a delay of 0.5 fills it to 2.
    SetRange(AttackSpeedSlider, minDelay > 0.0f ? 1.0f / minDelay : 0.0f);
    attackSpeed = weapon->AttackDelay > 0.0f ? 1.0f / weapon->AttackDelay : 0.0f;
    SetText(DefenceIgnorenceText, ToUpperText("Defence Ignorence: <color=orange>" +
                                              NumberText(weapon->DefenceIgnorence * 100.0f) + "%</color>"));
    SetText(DamageTypeText, Orange("Damage Type", sky::EnumName(weapon->WeaponDamageType)));
    SetIcon(m_Icon, item->ShopVariables.ItemIcon);
    const bool hasAmmo = weapon->AmmoType != AmmoTypes::None;
    // Both are switched before the early return, so a weapon without ammo also hides what the
    // previous weapon showed.
    Show(AmmoTypeContainer, hasAmmo);
    Show(m_AmmoCount, hasAmmo);
    if (!hasAmmo) return;
    SetText(AmmoTypeText, Orange("AmmoType", sky::EnumName(weapon->AmmoType)));
    ShopCategory* category = nullptr;
    ShopItem* entry = nullptr;
    const ShopManager* shop = ShopManager::Instance();
    // The lookup also fills in category, whose header item supplies the ammo icon. If the shop has
    // no such ammo or the tab has no header, only the count is hidden and the ammo type text
    // stays.
    GameItemAmmo* ammo = shop ? shop->GetShopItemByType<GameItemAmmo>(ItemsTypes::PatronContainer,
                                                                      {weapon->AmmoType}, category, entry)
                              : nullptr;
    GameItem* header = category ? category->GameItem.Get() : nullptr;
    if (!ammo || !header) {
        Show(m_AmmoCount, false);
        return;
    }
    SetIcon(m_AmmoIcon, header->ShopVariables.ItemIcon);
    SetText(m_AmmoCountLabel, ToUpperText(StringsUtility::FormatNumber(
                                  ShopManager::GetBIValue(ammo->ID, ammo->ShopVariables.gemPrice))));
}

void ShopInfoPanelWeapons::Update() {
    const float dt = sky::Time::unscaledDeltaTime();
    EaseSlider(DamageSlider.Get(), damage, m_SliderFillSpeed, dt);
    EaseSlider(AttackSpeedSlider.Get(), attackSpeed, m_SliderFillSpeed, dt);
    fold.Step(dt);
}

void ShopInfoPanelManager::Init() {
    if (inited) return;
    // Set before the null check, so a missing default panel is not looked for again. The default
    // panel is only switched on here; its content comes with the first ShowItemInfo.
    inited = true;
    ShopInfoPanel* panel = DefaultInfoPanelPrefab.Get();
    if (!panel) return;
    panel->sceneObject()->SetActive(true);
    currInfoPanel = panel;
    currPanelGO = panel->sceneObject();
}

// The first panel in the list with the type wins; a type without a panel gets the default one,
// which may be null.
ShopInfoPanel* ShopInfoPanelManager::GetPanelByType(ItemsTypes neededType) const {
    for (const auto& entry : InfoPanelsPrefabs)
        if (ShopInfoPanel* panel = entry.Get(); panel && panel->Type == neededType) return panel;
    return DefaultInfoPanelPrefab.Get();
}

void ShopInfoPanelManager::ShowItemInfo(GameItem* item, bool) {
    if (!item) return;
    ShopInfoPanel* current = currInfoPanel.Get();
    if (!current || item->Type != current->Type) {
        // The old panel must go off before the new one goes on, since both can be the same object.
        // That happens when the default panel stands in for a type other than its own: it is
        // switched off and on again for each such item and ends up active.
        if (sky::SceneObject* shown = currPanelGO.Get()) shown->SetActive(false);
        current = GetPanelByType(item->Type);
        currInfoPanel = current;
        currPanelGO = current ? current->sceneObject() : nullptr;
        if (current) current->sceneObject()->SetActive(true);
    }
    if (current) current->ShowInfo(item);
}

// Zero offsets make the panel fill the rectangle given by its anchors, at normal scale and with a
// centred pivot.
void ShopInfoPanelManager::FixPanelRect() {
    sky::SceneObject* shown = currPanelGO.Get();
    sky::RectTransform* rect = shown ? shown->GetComponent<sky::RectTransform>() : nullptr;
    if (!rect) return;
    rect->transform().SetLocalScale(sky::Vector3(1.0f));
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

void ShopInfoRequirementPanel::ShowItemRequirement(GameItem* item, bool isAvailable) {
    vipLow = false;
    levelLow = false;
    if (isAvailable || !item) {
        // Texts and marks are left as they are, so the panel keeps its content while it fades out.
        m_State = AnimationState::HIDE;
        return;
    }
    if (PlayerInfoManager::VipLevel() < item->ShopVariables.VipLvl) {
        vipLow = true;
        SetText(m_VIPText, "VIP - " + std::to_string(item->ShopVariables.VipLvl));
    }
    Show(m_VIPObject, vipLow);
    if (PlayerInfoManager::Level() < item->ShopVariables.playerLvl) {
        levelLow = true;
        SetText(m_LvlText, "LVL - " + std::to_string(item->ShopVariables.playerLvl));
    }
    Show(m_LvlObject, levelLow);
    // The separator appears only between two unmet requirements. For an item needing VIP 3, a
    // player at VIP 1 with a sufficient level sees the VIP mark alone.
    Show(m_SeparatorObject, vipLow && levelLow);
    // An item that is unavailable for some other reason than VIP or level hides the panel too.
    m_State = vipLow || levelLow ? AnimationState::SHOW : AnimationState::HIDE;
}

void ShopInfoRequirementPanel::JumpToVIP() {
    if (ShopManager* shop = ShopManager::Instance()) shop->ActivateVipPanel(true);
}

void ShopInfoRequirementPanel::JumpToExp() {
    if (ShopManager* shop = ShopManager::Instance()) shop->ActivateLevelPanel(true);
}

void ShopInfoRequirementPanel::Update() {
    const float step = m_AnimationSpeed * sky::Time::unscaledDeltaTime();
    if (m_State == AnimationState::SHOW && m_AnimaitonProgress <= 1.0f)
        m_AnimaitonProgress += step;
    else if (m_State == AnimationState::HIDE && m_AnimaitonProgress >= 0.0f)
        m_AnimaitonProgress -= step;
    const float v = m_AlphaCurve.Evaluate(m_AnimaitonProgress);
    if (sky::CanvasGroup* group = m_CanvasPanel.Get()) {
        group->SetAlpha(v);
        // A fully faded panel stops catching clicks, so what lies behind it can be reached; any
        // visible alpha makes it catch them again.
        group->blocksRaycasts = v > 0.0f;
    }
    if (sky::SceneObject* panel = m_Panel.Get())
        panel->transform().SetLocalPosition({0.0f, (1.0f - v) * 50.0f, 0.0f});
}

} // namespace Game::Shop
