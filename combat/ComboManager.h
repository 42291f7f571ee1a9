#pragma once
// Counts the player's kill combos from the registry's kill channel: an overall combo (every kill inside
// the time window) and a weapon combo (consecutive kills with one weapon). It shows the combo meter and
// announces every counted kill to the combo controllers and quest tasks.

#include "combat/BaseBuff.h"
#include "combat/WeaponNameList.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <string>

namespace sky {
class SceneObject;
class Slider;
class Text;
} // namespace sky
class HitEntity;
class Player;
class Weapon;
class WeaponController;

class ComboManager : public sky::Component {
public:
    class ComboInfo {
    public:
        WeaponNameList WeaponNameInList = WeaponNameList::None;
        int ComboMultiplier = 0;
        sky::Ref<HitEntity> LastVictim;
    };

    // A combo effect: a buff started by a combo controller with the combo that triggered it.
    class BaseComboEffect : public BaseBuff {
    public:
        bool MultAsStackCount = false;
        bool IsFinisher = false;

        using BaseBuff::StartEffect;
        using BaseBuff::StopEffect;
        virtual void StartEffect(ComboInfo* comboInfo);
        virtual void StopEffect(ComboInfo* comboInfo);
    };

    using ComboDelegate = sky::Event<ComboInfo*>;

    bool DebugLog = false;
    float MaxTimeBetweenKills = 3.0f;
    bool AutoСalculateMaxTime = true;
    float AutoCalculateMult = 1.0f;
    sky::Ref<sky::SceneObject> ComboPanel;
    sky::Ref<sky::Text> ComboMeterText;
    sky::Ref<sky::Slider> ComboMeterSlider;
    float ComboMeterUpdateCooldown = 0.01f;
    ComboDelegate OverallComboEvent;
    ComboDelegate WeaponComboEvent;

    // The stored manager, or the first found in the scene (then stored).
    static ComboManager* Instance();

    const ComboInfo& WeaponComboInfo() const { return weaponComboInfo; }
    const ComboInfo& OverallComboInfo() const { return overallComboInfo; }
    float MaxTimeBetweenKillsInUse() const { return maxTimeBetweenKills; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ComboCount(HitEntity* enemy);
    void OnPlayerDie(float deathTime);
    void ResetAllCombos();
    void ResetWeaponCombo();
    void ResetOverallCombo();
    void UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff);
    void ManageComboMeter();
    float TimeLeft() const;
    float KillingDellay() const;

private:
    static SceneInstance<ComboManager> instance;
    bool MeterComplete() const;
    // The hero's current weapon, looked up at use so a body switch is followed.
    Weapon* HeroWeapon() const;
    void Unsubscribe();

    WeaponNameList previousWeapon = WeaponNameList::None;
    WeaponNameList neededWeapon = WeaponNameList::None; // not used
    float maxTimeBetweenKills = 3.0f;
    float previousKillTime = 0.0f;
    float previousComboMeterUpdateTime = 0.0f;
    int overallComboMultiplier = 0;
    ComboInfo weaponComboInfo;
    ComboInfo overallComboInfo;
    bool subscribed = false;
};

using ComboInfo = ComboManager::ComboInfo;
using BaseComboEffect = ComboManager::BaseComboEffect;
