#pragma once
// The kinds of pick-ups and what each pays when the hero takes it: money, a health pack of a size, one
// stack of ammunition, energy, a weapon and a quest item (collectibles have a file of their own).

#include "combat/WeaponTypes.h"
#include "items/PickUp.h"
#include "platform/core/EnumNames.h"
#include "quests/IEvent.h"

class GameItemWeapon;

// Sizes of health packs (the pick-up manager's); Random asks for any of the three.
enum class HealthPackType : int { Random = -1, Small = 0, Medium = 1, Large = 2 };

class MoneyPickup : public PickUp {
public:
    void TakePickUp() override;
};

class HealthPickup : public PickUp {
public:
    ::HealthPackType HealthPackType = ::HealthPackType::Small;

    // The share of the hero's maximum health a pack of the size gives.
    static float Share(::HealthPackType type);
    void TakePickUp() override;
};

class BulletsPickup : public PickUp {
public:
    AmmoTypes BulletType = AmmoTypes::mm9;

    void TakePickUp() override;
};

class EnergyPickup : public PickUp {
public:
    float enegryCountInPickUp = 35.0f;

    void TakePickUp() override;
};

class WeaponPickup : public PickUp {
public:
    int GameItemWeaponId = 0;
    GameItemWeapon* WeaponItem = nullptr;

    void TakePickUp() override;
};

class QuestPickUp : public PickUp {
public:
    static constexpr float QuestItemSpawnY = 1.0f;

    QwestPickupType type = QwestPickupType::Phone;
    BaseTask* RelatedTask = nullptr;

    void TakePickUp() override;
    // Back in the pool the pick-up belongs to no task.
    void DeInit() override { RelatedTask = nullptr; }
};

template <> struct sky::EnumMembers<HealthPackType> {
    using T = HealthPackType;
    static constexpr std::pair<T, std::string_view> list[] = {
        {T::Random, "Random"}, {T::Small, "Small"}, {T::Medium, "Medium"}, {T::Large, "Large"}};
};

template <> struct sky::EnumMembers<QwestPickupType> {
    using T = QwestPickupType;
    static constexpr std::pair<T, std::string_view> list[] = {
        {T::Phone, "Phone"},         {T::Drug, "Drug"},
        {T::Alcohol, "Alcohol"},     {T::Ball, "Ball"},
        {T::Book, "Book"},           {T::CameraItem, "CameraItem"},
        {T::Case, "Case"},           {T::Cigars, "Cigars"},
        {T::CrossItem, "CrossItem"}, {T::DocumentsFolder, "DocumentsFolder"},
        {T::Dynamics, "Dynamics"},   {T::FlashCard, "FlashCard"},
        {T::Hamster, "Hamster"},     {T::KeyCard, "KeyCard"},
        {T::Nipple, "Nipple"},       {T::Note_book, "Note_book"},
        {T::Paper, "Paper"},
    };
};
