#pragma once
// The graphics quality: the engine's quality level, the camera's far clip plane with the fog tied to it,
// the global shader level of detail and the two traffic limits. All of it lives in the player profile and
// is applied again when a scene holding the manager starts; a new engine level is switched behind the
// waiting panel.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"

#include <functional>

enum class QualityLvls : int { Low = 0, Mid = 1, High = 2, Ultra = 3 };

template <> struct sky::EnumMembers<QualityLvls> {
    using E = QualityLvls;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Low, "Low"}, {E::Mid, "Mid"}, {E::High, "High"}, {E::Ultra, "Ultra"}};
};

class QualityManager : public sky::Component {
public:
    static constexpr int LowQualityLevelIndex = 6;
    static constexpr int MidQualityLevelIndex = 7;
    static constexpr int HighQualityLevelIndex = 8;
    static constexpr int UltraQualityLevelIndex = 9;
    static constexpr int LowQualityClipPlane = 180;
    static constexpr int MidQualityClipPlane = 250;
    static constexpr int HighQualityClipPlane = 450;
    static constexpr int UltraQualityClipPlane = 650;
    static constexpr int MinFarClipPlane = 180;
    static constexpr int MaxFarClipPlane = 650;
    static constexpr int MinCountVehicles = 3;
    static constexpr int MaxCountVehicles = 10;
    static constexpr int MinCountPedestrians = 3;
    static constexpr int MaxCountPedestrians = 10;

    using UpdateQuality = std::function<void()>;
    // Raised after every quality change.
    static inline sky::Event<> updateQuality;
    // The global shader level of detail applied last.
    static inline int m_ShaderLod = 900;

    // The scene's manager; throws std::runtime_error "QualityManager is not initialized" when none is.
    static QualityManager& Instance();

    static void ChangeQuality(QualityLvls choice, bool setNow);
    // Levels 6 to 9; any other level is refused with an error entry.
    static void ChangeQuality(int level, bool setNow);
    // Stores the level, clip plane, shader detail and traffic limits at once; with `change` the engine
    // level, fog and camera follow 2 s of real time later behind the waiting panel.
    static void SetQuality(int level, int farClip, bool change);
    static void ChangeFog(bool disable);
    static void ChangeTrafficDensity(int level);
    // Store the limit clamped, hand `value` itself to the traffic spawner.
    static void SetCountVehicles(int value);
    static void SetCountPedestrians(int value);
    static void ApplyShaderLOD();

    // The stored values.
    static int QualityLevel();
    static void StoreQualityLevel(int level);
    static int FarClipPlane();
    static void StoreFarClipPlane(int farClip);
    static int CountVehicles();
    static void StoreCountVehicles(int count); // clamped to 3..10
    static int CountPedestrians();
    static void StoreCountPedestrians(int count); // clamped to 3..10
    // Low for a stored level outside 7..9.
    static QualityLvls QualityLvl();
    static int ShaderLodForLevel(int level);

    // Sets the camera's far clip plane now, stores it and recomputes the fog.
    void ChangeCameraCliping(float farClip);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static SceneInstance<QualityManager> instance;
};
