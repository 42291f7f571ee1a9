#pragma once
// Power-ups: items switched on from the shop that run for a while and then rest; the player changer swaps
// the hero's body while it runs.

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
    bool Paused = false;
    int RemainingDuration = 0;
    int RemainingCooldawn = 0;
    bool isActive = false;

    // Starts running (listed among the running power-ups) unless it already runs.
    virtual void Activate();
    // Stops a running power-up: the cooldown starts now and the running time left is kept.
    virtual void Deactivate();

    std::string DurationKey() const { return durationStorePrefix + std::to_string(ID); }
    std::string CdStartKey() const { return cdStartStorePrefix + std::to_string(ID); }
};

class GameItemPlayerChanger : public GameItemPowerUp {
public:
    std::string NewPlayerPrefab; // template of the replacement hero body
    sky::Vector3 ModelSizeVector{1.0f, 2.0f, 1.0f};
};
