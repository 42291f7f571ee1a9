#pragma once
// Keeps the placed pick-ups and remembers which ones were taken.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <unordered_map>
#include <vector>

class PickUp;

class PickUpManager : public sky::Component {
public:
    static constexpr int MaxPlacedPickups = 20;

    // The registered manager; when none is registered, a bare one is made and kept.
    static PickUpManager& Instance();

    void OnTakedPickup(PickUp* pickUp);
    bool PickupWasTaked(const PickUp* pickUp) const;
    // Drops the take mark of a copy that was handed out again.
    void ForgetTake(const PickUp* pickUp);
    void RemoveDropped(const PickUp* pickUp);

    void Awake() override;
    void OnDestroy() override;

private:
    static SceneInstance<PickUpManager> instance;
    std::vector<sky::Ref<PickUp>> dropedPickup;
    // Keyed by address; the life handle tells a reused address from the pick-up that was taken.
    std::unordered_map<const PickUp*, std::weak_ptr<sky::ObjectLife>> takedPickup;
};
