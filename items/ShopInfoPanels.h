#pragma once
// The information area beside the shop's item list: one panel per item kind, filled from the selected item,
// with a fold-out block of details; and the strip that tells which VIP or player level an item needs.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

class GameItem;
class StatIconList;
class StatView;
enum class ItemsTypes : int;
namespace sky {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
class Transform;
} // namespace sky

namespace Game::Shop {

// The text in upper case (Latin and Cyrillic letters), markup included.
std::string ToUpperText(const std::string& text);

class ShopInfoPanel : public sky::Component {
public:
    ItemsTypes Type = static_cast<ItemsTypes>(-1);
    sky::Ref<sky::Text> ItemName;
    sky::Ref<sky::Text> Description;

    // Name and description in upper case.
    virtual void ShowInfo(GameItem* incItem);
    // Folds the block of details out or in, on the kinds that have one.
    virtual void ShowFullInfoToggle() {}

    void Awake() override {
        SetHandler("ShowFullInfoToggle", [this] { ShowFullInfoToggle(); });
    }
};

// The fold-out block of further details, faded and slid in by an arrow button.
struct FoldOutBlock {
    bool m_ExpandFullInfo = false;
    sky::Ref<sky::CanvasGroup> m_FullInfoPanel;
    sky::Ref<sky::SceneObject> m_Arrow; // the arrow's object
    sky::Vector3 m_ArrowRotationNormal{0.0f, 0.0f, 0.0f};
    sky::Vector3 m_ArrowRotationExpanded{0.0f, 0.0f, 180.0f};
    sky::AnimationCurve m_AlphaCurve = sky::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_AnimationSpeed = 1.0f;
    float m_AnimaitonProgress = 0.0f;

    void Reset();
    void Step(float unscaledDelta);
    void Apply(float v);
};

// value ← value + (target − value) × clamp(speed × delta, 0, 1)
void EaseSlider(sky::Slider* slider, float target, float speed, float unscaledDelta);

class ShopInfoPanelDefault : public ShopInfoPanel {
public:
    FoldOutBlock fold;
    sky::Ref<sky::Image> m_Icon;
    float m_SliderFillSpeed = 2.0f;

    void ShowInfo(GameItem* incItem) override;
    void ShowFullInfoToggle() override { fold.m_ExpandFullInfo = !fold.m_ExpandFullInfo; }
    void OnEnable() override { fold.Reset(); }
    void Update() override;
};

class ShopInfoPanelAmmo : public ShopInfoPanelDefault {
public:
    sky::Ref<sky::Text> AmmoTypeText;
    sky::Ref<sky::Text> CurrAmmoAmountText;

    void ShowInfo(GameItem* incItem) override;
};

class ShopInfoPanelPowerUp : public ShopInfoPanel {
public:
    sky::Ref<sky::Slider> RemainingTimeSlider;
    sky::Ref<sky::Slider> RemainingCooldownSlider;

    void ShowInfo(GameItem* incItem) override;
};

class ShopInfoPanelSkin : public ShopInfoPanel {
public:
    std::string m_StatViewPrefab; // template of a StatView row
    sky::Ref<sky::RectTransform> m_StatViewHolder;
    std::shared_ptr<StatIconList> m_StatDefenitions;
    FoldOutBlock fold;
    sky::Ref<sky::Image> m_Icon;

    void ShowInfo(GameItem* incItem) override;
    void ShowFullInfoToggle() override { fold.m_ExpandFullInfo = !fold.m_ExpandFullInfo; }
    void OnEnable() override { fold.Reset(); }
    void Update() override;
};

class ShopInfoPanelVehicle : public ShopInfoPanel {
public:
    FoldOutBlock fold;
    sky::Ref<sky::Slider> m_MaxSpeedSlider;
    sky::Ref<sky::Slider> m_AccelerationSlider;
    sky::Ref<sky::Image> m_Icon;
    float m_SliderFillSpeed = 2.0f;
    float speed = 0.0f;
    float acceleration = 0.0f;

    void ShowInfo(GameItem* incItem) override;
    void ShowFullInfoToggle() override { fold.m_ExpandFullInfo = !fold.m_ExpandFullInfo; }
    void OnEnable() override { fold.Reset(); }
    void Update() override;
};

class ShopInfoPanelWeapons : public ShopInfoPanel {
public:
    FoldOutBlock fold;
    sky::Ref<sky::Slider> DamageSlider;
    sky::Ref<sky::Slider> AttackSpeedSlider;
    sky::Ref<sky::Text> DefenceIgnorenceText;
    sky::Ref<sky::Text> DamageTypeText;
    sky::Ref<sky::Image> m_Icon;
    sky::Ref<sky::SceneObject> AmmoTypeContainer;
    sky::Ref<sky::Text> AmmoTypeText;
    sky::Ref<sky::Image> m_AmmoIcon;
    sky::Ref<sky::SceneObject> m_AmmoCount;
    sky::Ref<sky::Text> m_AmmoCountLabel;
    float m_SliderFillSpeed = 2.0f;
    float damage = 0.0f;
    float attackSpeed = 0.0f;

    void ShowInfo(GameItem* incItem) override;
    void ShowFullInfoToggle() override { fold.m_ExpandFullInfo = !fold.m_ExpandFullInfo; }
    void OnEnable() override { fold.Reset(); }
    void Update() override;
};

class ShopInfoPanelManager : public sky::Component {
public:
    sky::Ref<ShopInfoPanel> DefaultInfoPanelPrefab;
    std::vector<sky::Ref<ShopInfoPanel>> InfoPanelsPrefabs; // one per kind with a panel of its own
    sky::Ref<sky::SceneObject> currPanelGO;
    sky::Ref<ShopInfoPanel> currInfoPanel;
    bool inited = false;

    // Once: the default panel shown and current.
    void Init();
    void ShowItemInfo(GameItem* item, bool isAvailable);
    // The first panel serving the kind, else the default one.
    ShopInfoPanel* GetPanelByType(ItemsTypes neededType) const;
    void FixPanelRect();
};

class ShopInfoRequirementPanel : public sky::Component {
public:
    enum class AnimationState : int { HIDE = 0, SHOW = 1 };

    AnimationState m_State = AnimationState::HIDE;
    sky::Ref<sky::SceneObject> m_Panel;
    sky::Ref<sky::CanvasGroup> m_CanvasPanel;
    sky::Ref<sky::SceneObject> m_SeparatorObject;
    sky::Ref<sky::SceneObject> m_VIPObject;
    sky::Ref<sky::Text> m_VIPText;
    sky::Ref<sky::SceneObject> m_LvlObject;
    sky::Ref<sky::Text> m_LvlText;
    sky::AnimationCurve m_AlphaCurve = sky::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_AnimationSpeed = 1.0f;
    float m_AnimaitonProgress = 0.0f;
    bool vipLow = false;
    bool levelLow = false;

    // isAvailable: the item is owned.
    void ShowItemRequirement(GameItem* item, bool isAvailable);
    void JumpToVIP();
    void JumpToExp();

    void Awake() override {
        SetHandler("JumpToVIP", [this] { JumpToVIP(); });
        SetHandler("JumpToExp", [this] { JumpToExp(); });
    }
    void OnEnable() override { m_AnimaitonProgress = 0.0f; }
    void Update() override;
};

} // namespace Game::Shop
