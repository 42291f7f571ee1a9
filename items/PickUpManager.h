#pragma once
// Keeps the placed pick-ups and remembers which ones were taken; places the pick-ups dead people drop, from
// its templates sorted by kind, and keeps at most 20 of them lying about.

#include "foundation/SceneInstance.h"
#include "items/PickUpKinds.h"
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
    using HealthPackType = ::HealthPackType;

    // The templates of every kind (authored before the manager wakes, which sorts them).
    std::vector<std::string> Pickups;

    // The registered manager; when none is registered, a bare one is made and kept.
    static PickUpManager& Instance();

    void OnTakedPickup(PickUp* pickUp);
    bool PickupWasTaked(const PickUp* pickUp) const;
    // Drops the take mark of a copy that was handed out again.
    void ForgetTake(const PickUp* pickUp);
    void RemoveDropped(const PickUp* pickUp);

    // One pick-up of the kind at the point. Throw when no template of the kind is authored.
    void GenerateMoneyOnPoint(const sky::Vector3& position);
    void GenerateEnergyOnPoint(const sky::Vector3& position);
    void GenerateHealthPackOnPoint(const sky::Vector3& position, HealthPackType type);
    void PlacePickupPrefab(const std::string& prefab, const sky::Vector3& position);
    void RegisterPickup(PickUp* pickUp);
    // Makes room for one more: at the limit the oldest placed pick-up goes back as if taken.
    void ControllPickupsCount();
    size_t DroppedCount() const;

    void Awake() override;
    void OnDestroy() override;

private:
    static SceneInstance<PickUpManager> instance;
    void SortPickups();

    std::vector<std::string> moneyPickupPrefabs, healthPackPrefabs, energyPackPrefabs;
    std::vector<sky::Ref<PickUp>> dropedPickup;
    // Keyed by address; the life handle tells a reused address from the pick-up that was taken.
    std::unordered_map<const PickUp*, std::weak_ptr<sky::ObjectLife>> takedPickup;
};
