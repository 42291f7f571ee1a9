#pragma once
// The hero's reserve of one ammunition kind; its count lives in the profile as the shop's stored amount of
// the ammunition item.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameItemAmmo;

class JointAmmoContainer : public sky::Component {
public:
    sky::Ref<::GameItemAmmo> GameItemAmmo;
    int ammoCount = 0;

    virtual int GetAmmoCount() const { return ammoCount; }
    int AmmoCount() const { return GetAmmoCount(); }
    void SetAmmoCount(int value) { ammoCount = value; }

    // Stores the count as the shop's amount of the ammunition item.
    void SaveAmmo();
    // Reads the stored count back and refreshes the hero's read-out when his gun draws from here.
    void UpdateAmmo();
    // The ID of the ammunition item; 0 without one.
    int ItemID() const;
};

// A reserve that is the hero's stamina (read at each use, so it is always the current hero's).
class EnergyAmmoContainer : public JointAmmoContainer {
public:
    bool IsPlayer = false;
    int GetAmmoCount() const override;
};
