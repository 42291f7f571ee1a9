#pragma once
// Power-ups: items switched on from the shop that run for a while and then rest. The running time counts
// down in 3-second steps on the physics step while the shop screen is closed, and is stored at each step
// with the start of the rest, so both survive a restart. The player changer swaps the hero's body while
// it runs.

#include "items/GameItem.h"

#include <cstdint>
#include <string>

class GameItemPowerUp : public GameItem {
public:
    static constexpr int updateCD = 3;
    static constexpr const char* durationStorePrefix = "duration";
    static constexpr const char* cdStartStorePrefix = "cdStart";

    int Duration = 60;       // running seconds bought with one unit
    int64_t Cooldawn = 600;  // rest after running, seconds
    int64_t cdStartTime = 0; // file time the current cooldown started
    float remainingUpdateCD = static_cast<float>(updateCD);
    bool Paused = false; // the shop screen is open
    int RemainingDuration = 0;
    int RemainingCooldawn = 0; // as of the last UpdateItem
    bool isActive = false;

    bool CanBeEquiped() const override;
    // Reloads the stored timing and refills a rested power-up.
    void UpdateItem() override;
    // A purchase: the rest counts as over and the running time is refilled.
    void OnBuy() override;

    // Starts running (listed among the running power-ups) unless it already runs.
    virtual void Activate();
    // Stops a running power-up: the cooldown starts now and the running time left is kept.
    virtual void Deactivate();

    void Pause() { Paused = true; }
    // The first letter is a Cyrillic С.
    void Сontinue() { Paused = false; }
    // Duration times the owned amount.
    void ResetDuration();
    bool OnCoolDown() const;

    std::string DurationKey() const { return durationStorePrefix + std::to_string(ID); }
    std::string CdStartKey() const { return cdStartStorePrefix + std::to_string(ID); }

    void Awake() override;
    void FixedUpdate() override;

private:
    void StoreDuration() const;
    void StoreCdStart() const;
};

class GameItemPlayerChanger : public GameItemPowerUp {
public:
    std::string NewPlayerPrefab;                    // template of the replacement hero body
    sky::Vector3 ModelSizeVector{1.0f, 2.0f, 1.0f}; // free room needed sideways, upwards and forwards

    // Running, or resting over with room round the hero for the new body and the hero alive.
    bool CanBeEquiped() const override;
    bool SameParametrWithOther(const ItemParametrs& parametrs) const override;
    // Stops any other running changer and switches the hero to the new body (again when running).
    void Activate() override;
    // Brings the default body back, also when not running.
    void Deactivate() override;
};
