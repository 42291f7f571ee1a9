#pragma once
// Keeps the placed pick-ups and remembers which ones were taken; places the pick-ups dead people drop, from
// its templates sorted by kind, keeps at most 20 of them lying about and plays the pick-up sounds.

#include "combat/WeaponTypes.h"
#include "foundation/SceneInstance.h"
#include "items/PickUpKinds.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PickUp;

class PickUpManager : public sky::Component {
public:
    static constexpr int MaxPlacedPickups = 20;
    static inline int MinMoney = 80;
    static inline int MaxMoney = 120;
    using HealthPackType = ::HealthPackType;

    // The templates of every kind (authored before the manager wakes, which sorts them).
    std::vector<std::string> Pickups;
    std::shared_ptr<sky::AudioClip> MoneyPickupSound, BulletsPickupSound, HealthPackPickupSound,
        QuestItemPickupSound, WeaponItemPickupSound, CollectionItemPickupSound;

    // The registered manager; when none is registered, a bare one is made and kept.
    static PickUpManager& Instance();

    void OnTakedPickup(PickUp* pickUp);
    bool PickupWasTaked(const PickUp* pickUp) const;
    // Drops the take mark of a copy that was handed out again.
    void ForgetTake(const PickUp* pickUp);
    void RemoveDropped(const PickUp* pickUp);
    void PickupSound(PickUp* pickUp);

    // One pick-up of the kind at the point. A kind without a template drops nothing (the missing template
    // was logged when the templates were sorted).
    void GenerateMoneyOnPoint(const sky::Vector3& position);
    void GenerateBulletsOnPoint(const sky::Vector3& position, AmmoTypes bulletsType);
    void GenerateEnergyOnPoint(const sky::Vector3& position);
    void GenerateHealthPackOnPoint(const sky::Vector3& position, HealthPackType type);
    void PlacePickupPrefab(const std::string& prefab, const sky::Vector3& position);
    void RegisterPickup(PickUp* pickUp);
    // Makes room for one more: at the limit the oldest placed pick-up goes back as if taken.
    void ControllPickupsCount();
    size_t DroppedCount() const;
    // Placed pick-ups, oldest first.
    const std::vector<sky::Ref<PickUp>>& Dropped() const { return dropedPickup; }

    void Awake() override;
    void OnDestroy() override;

private:
    static SceneInstance<PickUpManager> instance;
    static inline bool s_makingBare = false;
    void SortPickups();
    // Why a drop of the kind can't be placed; empty when it can.
    std::string MissingMoney() const;
    std::string MissingBullets(AmmoTypes type) const;
    std::string MissingEnergy() const;
    std::string MissingHealth(HealthPackType requested, HealthPackType size) const;

    std::vector<std::string> moneyPickupPrefabs, bulletsPickupPrefabs, healthPackPrefabs, energyPackPrefabs,
        weaponPackPrefabs, CollectionPackPrefabs;
    std::vector<sky::Ref<PickUp>> dropedPickup;
    // Keyed by address; the life handle tells a reused address from the pick-up that was taken.
    std::unordered_map<const PickUp*, std::weak_ptr<sky::ObjectLife>> takedPickup;
};
