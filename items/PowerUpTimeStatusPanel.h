#pragma once
// The HUD's timers of the running power-ups: one pooled status item per power-up, counting down smoothly
// between the power-up's 3-second steps, with a fill and a tap that describes it.

#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameItemPowerUp;
namespace sky {
class AspectRatioFitter;
class GridLayoutGroup;
class Image;
class SceneObject;
class Text;
} // namespace sky

class PowerUpTimeStatusItem : public sky::Component {
public:
    static constexpr float MaxTimeDiff = 4.0f;
    static constexpr float DescriptionShowedTime = 3.0f;

    sky::Ref<sky::Image> ShowedImage;
    sky::Ref<sky::Image> Filler;
    sky::Ref<sky::Text> TimerText;
    bool ShowDescriptionOnClick = true;
    float remainingTime = 0.0f;
    int lastRemMin = -1;
    int lastRemSec = -1;
    sky::Ref<GameItemPowerUp> CurrentPowerUp;

    void Init(GameItemPowerUp* p);
    // Bound to the item's button: the power-up's description and time left, on the tooltip.
    void ShowDescription();
    int GetRemainingMinutes() const;
    int GetRemainingSeconds() const;

    void Awake() override;
    void Update() override;
};

class PowerUpTimeStatusPanel : public sky::Component {
public:
    static constexpr float CheckActualPowerUpPeriod = 2.0f;

    sky::Ref<sky::SceneObject> ContentContainer;
    std::string StatusItemPrefab; // pooled template of a PowerUpTimeStatusItem
    sky::Ref<sky::AspectRatioFitter> RatioFitter;
    sky::Ref<sky::GridLayoutGroup> GridLayoutGroup;
    float AdditionalAspectRatio = 0.5f;
    int MaxShowedItemsCount = 0;        // 0: no limit
    int MinRemainingDurationToShow = 0; // seconds; 0: no limit

    const std::vector<sky::Ref<GameItemPowerUp>>& TrackedPowerUps() const { return trackedPowerUps; }
    PowerUpTimeStatusItem* StatusOf(const GameItemPowerUp* powerUp) const;

    void Awake() override;
    void OnEnable() override { CheckActualPowerUps(); }
    void FixedUpdate() override;

private:
    // Drops the timers of power-ups that stopped, adds those of power-ups that run, and fits the panel.
    void CheckActualPowerUps();

    std::vector<sky::Ref<GameItemPowerUp>> trackedPowerUps;
    std::vector<std::pair<sky::Ref<GameItemPowerUp>, sky::Ref<PowerUpTimeStatusItem>>> powerUpToStatus;
    sky::Ref<sky::Image> image;
    float lastAspectRatio = 0.0f;
    std::unique_ptr<SlowUpdateProc> slowUpdate;
};
