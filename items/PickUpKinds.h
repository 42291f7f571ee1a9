#pragma once
// The pick-ups dead people leave: money, a health pack of a size and energy. Here what tells the kinds
// apart when the manager sorts its templates; what each pays when taken joins with the pick-ups.

#include "items/PickUp.h"
#include "platform/core/EnumNames.h"

// Sizes of health packs (the pick-up manager's); Random asks for any of the three.
enum class HealthPackType : int { Random = -1, Small = 0, Medium = 1, Large = 2 };

class MoneyPickup : public PickUp {};

class HealthPickup : public PickUp {
public:
    ::HealthPackType HealthPackType = ::HealthPackType::Small;
};

class EnergyPickup : public PickUp {
public:
    float enegryCountInPickUp = 35.0f;
};

template <> struct sky::EnumMembers<HealthPackType> {
    using T = HealthPackType;
    static constexpr std::pair<T, std::string_view> list[] = {
        {T::Random, "Random"}, {T::Small, "Small"}, {T::Medium, "Medium"}, {T::Large, "Large"}};
};
