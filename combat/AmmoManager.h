#pragma once
// The hero's ammunition reserves, one container per ammunition kind, as children of this object.

#include "combat/WeaponTypes.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

class GameItemAmmo;
class JointAmmoContainer;

class AmmoManager : public sky::Component {
public:
    std::vector<sky::Ref<JointAmmoContainer>> ammoContainers;
    bool inited = false;

    // The manager found in the scene, kept until it is gone; none when there is none.
    static AmmoManager* Instance();

    // Once: collects the containers below (active ones, in hierarchy order) and reads their stored counts.
    void Init();
    // The first container of that kind, or none.
    JointAmmoContainer* GetContainer(AmmoTypes neededType);
    void AddContainer(GameItemAmmo* incAmmoItem);
    // One container per kind: nothing when the item's kind already has one; a new one starts from the
    // stored amount, or from one stack when nothing is stored for the item.
    void CreateContainer(GameItemAmmo* incAmmoItem);
    // One stack more in memory (pick-ups, rewards, refills); the hero's read-out follows.
    void AddAmmo(AmmoTypes neededType);
    void UpdateAmmo(AmmoTypes neededType);

    void OnDestroy() override { instance.Unregister(this); }

private:
    void EnsureInit() {
        if (!inited) Init();
    }
    bool Contains(const JointAmmoContainer* container) const;

    static inline SceneInstance<AmmoManager> instance;
};
