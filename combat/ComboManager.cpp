/*
 * Keeps two running kill counts, one for kills inside a time window and one for consecutive kills
 * with the same weapon, and announces them through events. Start hooks ComboCount and OnPlayerDie
 * to outside channels, and OnDestroy must undo that. ComboCount writes previousKillTime and
 * previousWeapon; Update measures the window from the first, and the resets clear the second so
 * that a new combo can begin. The code here only hides the meter and moves its slider; showing it
 * is left to callers of UpdateComboMeter.
 */
#include "combat/ComboManager.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerInteractionsManager.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "foundation/QualityManager.h"
#include "foundation/SceneLookup.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>

SceneInstance<ComboManager> ComboManager::instance;

namespace {
constexpr float MeterEmpty = 0.001f;
constexpr float AutoWindowSeconds = 90.0f;
} // namespace

ComboManager* ComboManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void ComboManager::Awake() {
    instance.Register(this);
}

void ComboManager::Start() {
    if (DebugLog) sky::Log::Info("Combo manager started");
    // The registry lives as long as the engine, beyond this scene: the subscription is taken back on destroy.
    EntityManager::Instance().PlayerKillEvent.Add(this, &ComboManager::ComboCount);
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(this, &ComboManager::OnPlayerDie);
    subscribed = true;

    // The window shrinks as the crowd grows: 30 pedestrians with AutoCalculateMult 1 give 90 / 30
    // * 1 = 3 seconds, replacing the configured value. A count of zero is taken as one, which
    // avoids a division by zero.
    if (AutoСalculateMaxTime) {
        const int pedestrians = QualityManager::CountPedestrians();
        const float n = pedestrians > 0 ? static_cast<float>(pedestrians) : 1.0f;
        MaxTimeBetweenKills = AutoWindowSeconds / n * AutoCalculateMult;
    }
    maxTimeBetweenKills = MaxTimeBetweenKills;

    if (MeterComplete()) {
        ComboPanel->SetActive(false);
        ComboMeterText->sceneObject()->SetActive(false);
        ComboMeterSlider->sceneObject()->SetActive(false);
    } else {
        sky::Log::Info("Some components of ComboManager was NOT be seted. It's may cause some problems.");
    }
}

// The flag makes a second call do nothing and covers destruction before Start has run.
void ComboManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    EntityManager::Instance().PlayerKillEvent.Remove(this, &ComboManager::ComboCount);
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Remove(this, &ComboManager::OnPlayerDie);
}

void ComboManager::OnDestroy() {
    Unsubscribe();
    instance.Unregister(this);
}

bool ComboManager::MeterComplete() const {
    return ComboPanel && ComboMeterText && ComboMeterSlider;
}

Weapon* ComboManager::HeroWeapon() const {
    PlayerInteractionsManager* pim = PlayerInteractionsManager::Find();
    HitEntity* hero = pim ? pim->Player() : nullptr;
    WeaponController* controller = hero ? hero->GetComponent<WeaponController>() : nullptr;
    return controller ? controller->CurrentWeapon() : nullptr;
}

// Kills with weapons A, A, B, A inside the window give weapon counts 1, 2, 1, 1 and overall counts
// 1, 2, 3, 4. Vehicles are not counted.
void ComboManager::ComboCount(HitEntity* enemy) {
    if (!enemy || dynamic_cast<VehicleStatus*>(enemy)) return;
    const float now = sky::Time::time();
    WeaponNameList weapon = WeaponNameList::None;
    // The second test lets the first kill after a reset count, however long ago the previous one
    // was. A kill exactly at the end of the window still counts, matching the strict comparison in
    // Update.
    if (now - previousKillTime <= maxTimeBetweenKills || previousWeapon == WeaponNameList::None) {
        // An ability recorded on the victim takes precedence over the weapon the hero holds now.
        weapon = enemy->KilledByAbillity;
        if (weapon == WeaponNameList::None) {
            Weapon* current = HeroWeapon();
            weapon = current ? current->WeaponNameInList : WeaponNameList::None;
        }
        overallComboInfo.LastVictim = enemy;
        overallComboInfo.WeaponNameInList = weapon;
        overallComboInfo.ComboMultiplier += 1;
        weaponComboInfo.ComboMultiplier = weapon == previousWeapon ? weaponComboInfo.ComboMultiplier + 1 : 1;
        weaponComboInfo.LastVictim = enemy;
        weaponComboInfo.WeaponNameInList = weapon;
    }
    // Both are stored before the events go out, so if a listener calls a reset, its cleared
    // previousWeapon is not overwritten here.
    previousKillTime = now;
    previousWeapon = weapon;

    // Listeners receive pointers to the manager's own records, which later kills and resets change
    // in place; a listener must copy what it wants to keep.
    OverallComboEvent.Invoke(&overallComboInfo);
    PlayerInteractionsManager* pim = PlayerInteractionsManager::Find();
    if (!(pim && pim->inVehicle)) WeaponComboEvent.Invoke(&weaponComboInfo);

    if (DebugLog) {
        const std::string name = enemy->sceneObject()->name();
        sky::Log::Info(name + " killed. X" + std::to_string(overallComboInfo.ComboMultiplier) +
                       " overallCOMBO by " + sky::EnumName(overallComboInfo.WeaponNameInList));
        sky::Log::Info(name + " killed. X" + std::to_string(weaponComboInfo.ComboMultiplier) +
                       " weaponCOMBO by " + sky::EnumName(weaponComboInfo.WeaponNameInList));
    }
}

void ComboManager::Update() {
    if (sky::Time::time() - previousKillTime > maxTimeBetweenKills) ResetAllCombos();
    ManageComboMeter();
}

void ComboManager::ManageComboMeter() {
    const float left = TimeLeft();
    // Zero in previousKillTime means no combo is running, so this branch runs once per expired
    // combo and not on each frame.
    if (left <= MeterEmpty && previousKillTime != 0.0f) {
        UpdateComboMeter(0, "", true);
        previousKillTime = 0.0f;
    }
    sky::Slider* slider = ComboMeterSlider.Get();
    if (slider && slider->isActiveAndEnabled())
        // A window of 0 leaves nothing to show (and nothing to divide by).
        slider->SetValue(maxTimeBetweenKills > 0.0f ? left / maxTimeBetweenKills : 0.0f);
}

// With a 3 second window, a kill at second 10 leaves 1 second at second 12, which puts the slider
// at a third; from second 13 on the result is held at 0.
float ComboManager::TimeLeft() const {
    return std::max(previousKillTime + maxTimeBetweenKills - sky::Time::time(), 0.0f);
}

float ComboManager::KillingDellay() const {
    return sky::Time::time() - previousKillTime;
}

void ComboManager::OnPlayerDie(float /*deathTime*/) {
    ResetAllCombos();
}

void ComboManager::ResetAllCombos() {
    UpdateComboMeter(0, "", true);
    previousWeapon = WeaponNameList::None;
    weaponComboInfo.WeaponNameInList = WeaponNameList::None;
    weaponComboInfo.ComboMultiplier = 0;
    overallComboMultiplier = 0;
    overallComboInfo.WeaponNameInList = WeaponNameList::None;
    overallComboInfo.ComboMultiplier = 0;
}

// The overall count is kept. With previousWeapon cleared, the next counted kill starts the weapon
// count at 1 even if the weapon is the same.
void ComboManager::ResetWeaponCombo() {
    previousWeapon = WeaponNameList::None;
    weaponComboInfo.WeaponNameInList = WeaponNameList::None;
    weaponComboInfo.ComboMultiplier = 0;
}

// Clearing previousWeapon also breaks the weapon streak: the next kill with a known weapon sets
// that count to 1.
void ComboManager::ResetOverallCombo() {
    previousWeapon = WeaponNameList::None;
    overallComboMultiplier = 0;
    overallComboInfo.WeaponNameInList = WeaponNameList::None;
    overallComboInfo.ComboMultiplier = 0;
}

// Hiding ignores the cooldown but stamps the same clock, so a request to show the meter too soon
// after a change is dropped, not queued.
void ComboManager::UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff) {
    if (!MeterComplete()) return;
    if (DebugLog) sky::Log::Info("Обновляю стату на экране.");
    const float now = sky::Time::time();
    if (turnOff) {
        // Hiding a hidden meter is no update: it must not hold back the next kill's meter.
        if (!ComboPanel->activeSelf() && ComboMeterText->text.empty()) return;
        ComboPanel->SetActive(false);
        ComboMeterText->sceneObject()->SetActive(false);
        ComboMeterSlider->sceneObject()->SetActive(false);
        ComboMeterText->text.clear();
    } else if (now - previousComboMeterUpdateTime >= ComboMeterUpdateCooldown) {
        ComboPanel->SetActive(true);
        ComboMeterText->sceneObject()->SetActive(true);
        ComboMeterSlider->sceneObject()->SetActive(true);
        ComboMeterText->text = "X" + std::to_string(comboMult) + " COMBO with " + weaponName;
    } else {
        return;
    }
    previousComboMeterUpdateTime = now;
}

// ---------------------------------------------------------------- combo effect

void ComboManager::BaseComboEffect::StartEffect(ComboInfo* comboInfo) {
    // With MaxStacks 5, a combo of 3 sets 3 stacks, while one of 8 sets 5 and also calls
    // AddStackEffect. Stacks are set before the plain StartEffect runs, so they are current by
    // then.
    if (MultAsStackCount && comboInfo) {
        // A combo past the stack limit holds the limit and keeps its effect.
        currStacks = std::min(comboInfo->ComboMultiplier, MaxStacks);
        if (currStacks >= MaxStacks) AddStackEffect();
    }
    StartEffect();
}

void ComboManager::BaseComboEffect::StopEffect(ComboInfo* /*comboInfo*/) {
    StopEffect();
}
