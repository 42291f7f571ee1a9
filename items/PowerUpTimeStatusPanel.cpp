/*
 * Shows a countdown for each running power-up the panel's limits let through. Every 2 seconds, and
 * whenever it is enabled, the panel compares its tracked list with StuffManager::ActivePowerUps,
 * returns the timers of stopped power-ups to the pool and takes new ones out. Each timer then
 * counts down by itself every frame and corrects itself against its power-up's RemainingDuration.
 * The panel's two lists must change together, since StatusOf searches the pairs while the counts
 * come from the tracked list.
 */
#include "items/PowerUpTimeStatusPanel.h"

#include "foundation/PoolManager.h"
#include "frontend/UIDescriptor.h"
#include "items/GameItemPowerUp.h"
#include "items/StuffManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

bool Running(const GameItemPowerUp* p) {
    for (const auto& running : StuffManager::ActivePowerUps)
        if (running.Get() == p) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- one timer

void PowerUpTimeStatusItem::Awake() {
    SetHandler("ShowDescription", [this] { ShowDescription(); });
}

void PowerUpTimeStatusItem::Init(GameItemPowerUp* p) {
    // A null power-up is stored too; Update and ShowDescription then do nothing.
    CurrentPowerUp = p;
    if (!p) return;
    if (sky::Image* icon = ShowedImage.Get()) icon->sprite = p->ShopVariables.ItemIcon;
    remainingTime = static_cast<float>(p->RemainingDuration);
    // A pooled timer starts its text afresh.
    lastRemMin = -1;
    // No shown minute or second is -1, so the first Update is sure to write the text.
    lastRemSec = -1;
}

int PowerUpTimeStatusItem::GetRemainingMinutes() const {
    // Whole minutes only: 125 seconds left gives 2, and GetRemainingSeconds gives the other 5.
    return static_cast<int>(std::floor(remainingTime / 60.0f));
}

int PowerUpTimeStatusItem::GetRemainingSeconds() const {
    // Between steps the smooth time may fall below zero; -0.5 floors to -1 and is held at 0.
    return std::clamp(static_cast<int>(std::floor(std::fmod(remainingTime, 60.0f))), 0, 60);
}

void PowerUpTimeStatusItem::Update() {
    const GameItemPowerUp* p = CurrentPowerUp.Get();
    if (!p) return;
    remainingTime -= sky::Time::deltaTime();
    // With 30 on the power-up and 27.4 here the gap of 2.6 is left alone; once it passes 4 the
    // stepped value takes over.
    const float stepped = static_cast<float>(p->RemainingDuration);
    // Smooth between the power-up's steps; put right when it pauses or steps.
    if (std::fabs(remainingTime - stepped) > MaxTimeDiff) remainingTime = stepped;
    const int minutes = GetRemainingMinutes();
    if (minutes > 0) {
        // The text is set only when the shown number changes, not on every frame.
        if (minutes != lastRemMin) {
            lastRemMin = minutes;
            if (sky::Text* t = TimerText.Get()) t->text = std::to_string(minutes) + "m";
        }
    } else {
        const int seconds = GetRemainingSeconds();
        if (seconds != lastRemSec) {
            lastRemSec = seconds;
            if (sky::Text* t = TimerText.Get()) t->text = fmt::format("{:02}", seconds);
        }
    }
    if (sky::Image* fill = Filler.Get()) {
        // The fill grows as time runs out: 30 of 120 seconds left is a ratio of 0.25 and a fill of
        // 0.75. A time below zero, or a duration of 0, shows it full.
        const float ratio = p->Duration > 0 ? remainingTime / static_cast<float>(p->Duration) : 0.0f;
        fill->SetFillAmount(ratio < 0.0f ? 1.0f : 1.0f - std::clamp(ratio, 0.0f, 1.0f));
    }
}

void PowerUpTimeStatusItem::ShowDescription() {
    const GameItemPowerUp* p = CurrentPowerUp.Get();
    UIDescriptor* tooltip = UIDescriptor::Instance();
    if (!ShowDescriptionOnClick || !p || !tooltip) return;
    // Minutes and seconds are padded to two digits, so 125 seconds reads (02:05).
    const std::string text = fmt::format("{} ({:02}:{:02})", p->ShopVariables.Description,
                                         GetRemainingMinutes(), GetRemainingSeconds());
    tooltip->ShowInfo(GetComponent<sky::RectTransform>(), text, DescriptionShowedTime);
}

// ---------------------------------------------------------------- the panel

void PowerUpTimeStatusPanel::Awake() {
    slowUpdate =
        std::make_unique<SlowUpdateProc>([this] { CheckActualPowerUps(); }, CheckActualPowerUpPeriod);
    image = GetComponent<sky::Image>();
    // Starting from the authored ratio spares a write when the first fit comes to the same value.
    if (const sky::AspectRatioFitter* fitter = RatioFitter.Get()) lastAspectRatio = fitter->aspectRatio;
}

void PowerUpTimeStatusPanel::FixedUpdate() {
    if (slowUpdate) slowUpdate->ProceedOnFixedUpdate();
}

PowerUpTimeStatusItem* PowerUpTimeStatusPanel::StatusOf(const GameItemPowerUp* powerUp) const {
    for (auto& [p, status] : powerUpToStatus)
        if (p.Get() == powerUp) return status.Get();
    return nullptr;
}

void PowerUpTimeStatusPanel::CheckActualPowerUps() {
    for (size_t i = 0; i < trackedPowerUps.size();) {
        // A power-up that no longer exists reads as null here and is dropped like one that
        // stopped.
        GameItemPowerUp* p = trackedPowerUps[i].Get();
        if (p && Running(p)) {
            // The index moves on only when the entry stays; after an erase the next entry has slid
            // into this place.
            ++i;
            continue;
        }
        auto entry = std::find_if(powerUpToStatus.begin(), powerUpToStatus.end(),
                                  [&](const auto& e) { return e.first == trackedPowerUps[i]; });
        if (entry != powerUpToStatus.end()) {
            if (PowerUpTimeStatusItem* status = entry->second.Get())
                if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(status);
            powerUpToStatus.erase(entry);
        }
        trackedPowerUps.erase(trackedPowerUps.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const auto& running = StuffManager::ActivePowerUps;
    // What is still tracked is running, so equal counts mean there is nothing to add. Power-ups
    // held back by a limit keep the counts apart, and they are tried again at each check.
    if (running.size() != trackedPowerUps.size() && PoolManager::HasInstance()) {
        for (const auto& entry : running) {
            GameItemPowerUp* p = entry.Get();
            if (MaxShowedItemsCount > 0 && static_cast<int>(trackedPowerUps.size()) >= MaxShowedItemsCount)
                break;
            if (!p || StatusOf(p)) continue;
            // One with too long to go is passed over for now and gets its timer at a later check,
            // once its time has come down to the limit.
            if (MinRemainingDurationToShow > 0 && p->RemainingDuration > MinRemainingDurationToShow) continue;
            auto* status = PoolManager::Instance().GetFromPool<PowerUpTimeStatusItem>(StatusItemPrefab);
            if (!status) continue;
            status->sceneObject()->SetParent(ContentContainer.Get(), false);
            // A pooled item may come with another scale, so it is set back to one under its new
            // parent.
            status->transform().SetLocalScale(sky::Vec3::one);
            status->Init(p);
            trackedPowerUps.emplace_back(p);
            powerUpToStatus.emplace_back(p, status);
        }
    }

    const int n = static_cast<int>(trackedPowerUps.size());
    if (sky::Image* own = image.Get()) own->SetEnabled(n > 0);
    if (sky::GridLayoutGroup* grid = GridLayoutGroup.Get()) grid->SetEnabled(n > 0);
    sky::AspectRatioFitter* fitter = RatioFitter.Get();
    if (fitter) fitter->SetEnabled(n > 0);
    // Each timer adds 1 to the width ratio: three timers with the default extra of 0.5 give 3.5.
    const float ratio = AdditionalAspectRatio + static_cast<float>(n);
    if (fitter && n > 0 && ratio != lastAspectRatio) {
        fitter->aspectRatio = ratio;
        lastAspectRatio = ratio;
    }
}
