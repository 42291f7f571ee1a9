#pragma once
// Experience thresholds and the level-up: each level gives one upgrade point.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class LevelManager : public sky::Component {
public:
    static LevelManager* Find() { return s_instance.Get(); }
    static LevelManager& Instance();

    int ExpForFirstLevel = 1000;
    float PercenOfExpForNextLevel = 0.1f;
    int ExpForNextLevel = 0;
    sky::Event<> OnLevelUpAction;

    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }
    void AddExperience(int exp, bool useVIPmult);
    void LevelUp();
    // The threshold formula applied lvl times from exp, in single precision; never below 1, so a
    // level-up loop always ends.
    int CalculateExpForLvl(int lvl, int exp) const;

private:
    static inline SceneInstance<LevelManager> s_instance;
};
