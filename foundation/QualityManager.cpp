/*
 * Carries a quality choice to the engine and to the player profile, which holds the current state:
 * the getters read it afresh instead of keeping members. A choice becomes a level and a clip
 * distance, and SetQuality stores both, refreshes traffic limits and shader detail, then raises
 * updateQuality. Engine level, fog and camera are switched in a separate step that may wait behind
 * the panel. Storing needs no manager instance, as those functions are static; an instance in the
 * scene reapplies the stored values from Start.
 */
#include "foundation/QualityManager.h"

#include "camera/CameraManager.h"
#include "city/TrafficManager.h"
#include "city/TrafficSlider.h"
#include "foundation/BaseProfile.h"
#include "foundation/SystemSettingsList.h"
#include "foundation/WaitingPanelController.h"
#include "platform/core/Log.h"
#include "platform/graphics/RenderState.h"
#include "platform/graphics/Shader.h"

#include <algorithm>

namespace {

constexpr const char* VehiclesKey = "MaxCountVehicles";
constexpr const char* PedestriansKey = "MaxCountPedestrians";
constexpr int DefaultTrafficCount = 5;

std::string Key(SystemSettingsList setting) {
    // The key comes from the enumerator's name, so renaming a setting would lose the values
    // already stored under it.
    return sky::EnumName(setting);
}

int StoredInt(const std::string& key, int defaultValue) {
    return BaseProfile::ResolveValue<int32_t>(key, defaultValue);
}

void StoreInt(const std::string& key, int value) {
    BaseProfile::StoreValue(static_cast<int32_t>(value), key);
}

// Stores the clamped limit, refreshes the slider and hands the unclamped value to the spawner.
void SetTrafficCount(void (*store)(int), int value, int TrafficManager::*budget) {
    store(value);
    TrafficSlider::UpdteValue();
    // The member pointer picks which of the two limits is written; with no spawner found, the
    // value is just stored.
    if (TrafficManager* traffic = TrafficManager::Find()) traffic->*budget = value;
}

void SetCameraFarClip(float farClip) {
    if (!sky::Engine::Current()) return;
    CameraManager* cameras = CameraManager::Instance();
    if (cameras && cameras->ViewCamera) cameras->ViewCamera->farClipPlane = farClip;
}

} // namespace

SceneInstance<QualityManager> QualityManager::instance;

QualityManager& QualityManager::Instance() {
    return instance.Require("QualityManager is not initialized");
}

void QualityManager::ChangeQuality(QualityLvls choice, bool setNow) {
    switch (choice) {
    case QualityLvls::Low:
        ChangeQuality(LowQualityLevelIndex, setNow);
        break;
    case QualityLvls::Mid:
        ChangeQuality(MidQualityLevelIndex, setNow);
        break;
    case QualityLvls::High:
        ChangeQuality(HighQualityLevelIndex, setNow);
        break;
    case QualityLvls::Ultra:
        ChangeQuality(UltraQualityLevelIndex, setNow);
        break;
    }
}

void QualityManager::ChangeQuality(int level, bool setNow) {
    if (level == LowQualityLevelIndex) {
        // Low keeps its own pair, so the Low button shows as current afterwards.
        SetQuality(LowQualityLevelIndex, LowQualityClipPlane, setNow);
    } else if (level >= MidQualityLevelIndex && level <= UltraQualityLevelIndex) {
        // Level 7 gives 250, 8 gives 450 and 9 gives 650, matching the clip plane constants. Low
        // cannot use the formula, which would give 50 for level 6.
        SetQuality(level, 200 * level - 1150, setNow);
    } else {
        sky::Log::ErrorFormat("QualityManager: there is no quality level {0}", level);
    }
}

void QualityManager::SetQuality(int level, int farClip, bool change) {
    if (change) {
        // Captured by value, because the panel may run this after SetQuality has returned.
        auto apply = [level, farClip] {
            sky::QualityLevels::SetQualityLevel(level, true);
            ChangeFog(false);
            SetCameraFarClip(static_cast<float>(farClip));
        };
        WaitingPanelController* waiting =
            sky::Engine::Current() ? WaitingPanelController::Instance() : nullptr;
        // Without a panel to wait behind, the switch happens at once.
        if (waiting)
            waiting->StartWaiting(apply);
        else
            apply();
    }
    ChangeTrafficDensity(level);
    StoreQualityLevel(level);
    // Reads the level back from the profile, so it has to follow StoreQualityLevel.
    ApplyShaderLOD();
    StoreFarClipPlane(farClip);
    // Raised last, because the buttons and the slider answer it by reading the stored level and
    // clip plane.
    updateQuality.Invoke();
}

void QualityManager::ChangeFog(bool disable) {
    if (QualityLevel() == LowQualityLevelIndex || disable) {
        sky::RenderState::SetFog(false);
        return;
    }
    sky::RenderState::SetFog(true);
    sky::RenderState::SetFogMode(sky::FogMode::Linear);
    sky::RenderState::SetFogStartDistance(0.0f);
    // Fog is complete at half the stored clip distance, for example at 225 for 450, so distant
    // geometry has faded before it is cut off.
    sky::RenderState::SetFogEndDistance(static_cast<float>(FarClipPlane()) * 0.5f);
}

void QualityManager::ChangeTrafficDensity(int level) {
    // Low overwrites both stored counts with 3. Other levels apply the stored counts again, so a
    // count of 7 survives a change from Mid to Ultra, but not a visit to Low.
    if (level == LowQualityLevelIndex) {
        SetCountPedestrians(MinCountPedestrians);
        SetCountVehicles(MinCountVehicles);
    } else {
        SetCountPedestrians(CountPedestrians());
        SetCountVehicles(CountVehicles());
    }
}

void QualityManager::SetCountVehicles(int value) {
    SetTrafficCount(&StoreCountVehicles, value, &TrafficManager::MaxCountVehicles);
}

void QualityManager::SetCountPedestrians(int value) {
    SetTrafficCount(&StoreCountPedestrians, value, &TrafficManager::MaxCountPedestrians);
}

void QualityManager::ApplyShaderLOD() {
    m_ShaderLod = ShaderLodForLevel(QualityLevel());
    sky::Shader::SetGlobalMaximumLOD(m_ShaderLod);
}

int QualityManager::ShaderLodForLevel(int level) {
    // Levels 7, 8 and 9 give 700, 800 and 900; 600 serves Low and stored values out of range.
    return level >= MidQualityLevelIndex && level <= UltraQualityLevelIndex ? level * 100 : 600;
}

int QualityManager::QualityLevel() {
    return StoredInt(Key(SystemSettingsList::QualityLevel), LowQualityLevelIndex);
}

void QualityManager::StoreQualityLevel(int level) {
    StoreInt(Key(SystemSettingsList::QualityLevel), level);
}

int QualityManager::FarClipPlane() {
    return StoredInt(Key(SystemSettingsList::FarClipPlane), LowQualityClipPlane);
}

void QualityManager::StoreFarClipPlane(int farClip) {
    StoreInt(Key(SystemSettingsList::FarClipPlane), farClip);
}

int QualityManager::CountVehicles() {
    return StoredInt(VehiclesKey, DefaultTrafficCount);
}

void QualityManager::StoreCountVehicles(int count) {
    StoreInt(VehiclesKey, std::clamp(count, MinCountVehicles, MaxCountVehicles));
}

int QualityManager::CountPedestrians() {
    return StoredInt(PedestriansKey, DefaultTrafficCount);
}

void QualityManager::StoreCountPedestrians(int count) {
    StoreInt(PedestriansKey, std::clamp(count, MinCountPedestrians, MaxCountPedestrians));
}

QualityLvls QualityManager::QualityLvl() {
    const int level = QualityLevel();
    // The check keeps the cast inside the enum. Level 8 minus 6 is 2, High, so the enumerators
    // must keep the order of the level indices.
    if (level < MidQualityLevelIndex || level > UltraQualityLevelIndex) return QualityLvls::Low;
    return static_cast<QualityLvls>(level - LowQualityLevelIndex);
}

void QualityManager::ChangeCameraCliping(float farClip) {
    // The fraction is dropped first so that camera and profile agree: 449.9 becomes 449 in both.
    const int clip = static_cast<int>(farClip);
    SetCameraFarClip(static_cast<float>(clip));
    // Stored before the fog is recomputed, since ChangeFog reads its end distance from the
    // profile.
    StoreFarClipPlane(clip);
    ChangeFog(false);
}

void QualityManager::Awake() {
    instance.Register(this);
}

void QualityManager::Start() {
    // The clip plane is passed as stored, not derived from the level, so a slider choice of 300 on
    // High is not replaced by 450.
    SetQuality(QualityLevel(), FarClipPlane(), true);
}

void QualityManager::OnDestroy() {
    instance.Unregister(this);
}
