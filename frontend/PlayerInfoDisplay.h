#pragma once
// Read-outs of the player's counters: a number (money, gems, level), the experience towards the next level,
// and the VIP level (shown by the progression screens). Each follows its counter from creation until it is
// destroyed.

#include "character/PlayerInfoManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <functional>
#include <string>

// One listener on one counter, taken off again when its owner goes: the counters outlive every screen.
class PlayerInfoSubscription {
public:
    // Listens through `owner`, which must be alive whenever the listener is called.
    void Subscribe(const sky::Component* owner, PlayerInfoType type, std::function<void(int)> listener);
    void Unsubscribe();

private:
    sky::Ref<PlayerInfoManager> m_counters;
    PlayerInfoType m_type = PlayerInfoType::Money;
    PlayerInfoManager::ListenerId m_id = 0;
};

class PlayerInfoDisplayBase : public sky::Component {
public:
    // The last value of the watched counter.
    int InfoValue = 0;

    virtual PlayerInfoType GetInfoType() const = 0;
    virtual void Display() = 0;
    // The counter's listener.
    void OnChangeValue(int newValue);

    void Awake() override;
    void OnDestroy() override;

private:
    PlayerInfoSubscription m_subscription;
};

class PlayerIntInfoDisplay : public PlayerInfoDisplayBase {
public:
    PlayerInfoType InfoType = PlayerInfoType::Money;
    sky::Ref<sky::Text> TextLink;
    std::string m_Prefix;
    // Raised when the shown value is the counter's maximum.
    sky::Event<> OnMax;

    PlayerInfoType GetInfoType() const override { return InfoType; }
    void Display() override;
};

class PlayerExperienceDisplay : public PlayerInfoDisplayBase {
public:
    sky::Ref<sky::Slider> SliderLink;
    sky::Ref<sky::Text> TextLink;

    PlayerInfoType GetInfoType() const override { return PlayerInfoType::Experience; }
    // "value/need" and a slider filled to value of need, need being the experience of the next level.
    void Display() override;
};

class PlayerVipLevelDisplay : public PlayerInfoDisplayBase {
public:
    PlayerInfoType GetInfoType() const override { return PlayerInfoType::VipLvL; }
    void Display() override {}
};
