#pragma once
// The kinds of help a rewarded video pays for: each child of the rewarded-help manager serves one kind and
// grants it when the video was watched.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

#include <string>

namespace Game::GlobalComponent::HelpfulAds {

enum class HelpfullAdsType : int {
    None = 0,
    Heal = 1,
    Time = 2,
    Stamina = 3,
    VehicleRepair = 4,
    Money = 5,
    Ammo = 6,
    FreeMoney = 7,
    FreeGems = 8,
    Ressurect = 9,
};

class HelpfulAds : public sky::Component {
public:
    // Shown in the confirmation dialog.
    std::string Message;

    virtual HelpfullAdsType HelpType() const { return HelpfullAdsType::None; }
    virtual void HelpAccepted() {}
};

// Heals the hero by a share of his maximum health.
class HealingAds : public HelpfulAds {
public:
    float HealProcent = 0.25f;
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Heal; }
    void HelpAccepted() override;
};

// Extends the running quest's countdown by a share of its whole time.
class TimeAds : public HelpfulAds {
public:
    float ProcentTime = 0.25f;
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Time; }
    void HelpAccepted() override;
};

// Gives back a share of the hero's stamina.
class SecondBreathAds : public HelpfulAds {
public:
    float RecoveryProcent = 0.5f;
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Stamina; }
    void HelpAccepted() override;
};

// Repairs the vehicle the hero drove last by a share of its maximum health.
class RepairAds : public HelpfulAds {
public:
    float RepairProcent = 0.5f;
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::VehicleRepair; }
    void HelpAccepted() override;
};

// Money, or gems with ByGems; serves the Money, FreeMoney or FreeGems kind by its AdsType.
class MoneyAds : public HelpfulAds {
public:
    bool ByGems = false;
    int AddedMoney = 300;
    HelpfullAdsType AdsType = HelpfullAdsType::Money;
    HelpfullAdsType HelpType() const override { return AdsType; }
    void HelpAccepted() override;
};

// A stack of ammunition for the hero's current weapon.
class AmmoAds : public HelpfulAds {
public:
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Ammo; }
    void HelpAccepted() override;
};

// Grants nothing itself: the code that asked acts on the answer (a free revive).
class RessurectAds : public HelpfulAds {
public:
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Ressurect; }
};

} // namespace Game::GlobalComponent::HelpfulAds

template <> struct sky::EnumMembers<Game::GlobalComponent::HelpfulAds::HelpfullAdsType> {
    using E = Game::GlobalComponent::HelpfulAds::HelpfullAdsType;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"},
        {E::Heal, "Heal"},
        {E::Time, "Time"},
        {E::Stamina, "Stamina"},
        {E::VehicleRepair, "VehicleRepair"},
        {E::Money, "Money"},
        {E::Ammo, "Ammo"},
        {E::FreeMoney, "FreeMoney"},
        {E::FreeGems, "FreeGems"},
        {E::Ressurect, "Ressurect"},
    };
};
