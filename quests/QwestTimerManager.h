#pragma once
// The countdown of the one running timed quest, shown as "mm:ss". Below 5 s left it offers extra time for
// a rewarded video, each physics step (the offer limits itself to one per cool-down).

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

class Qwest;

class QwestTimerManager : public sky::Component {
public:
    static constexpr float OfferTimeBelow = 5.0f;

    // The registered countdown; throws "Qwest Timer Manager not found!" when there is none.
    static QwestTimerManager& Instance();
    static QwestTimerManager* Find() { return instance.Get(); }

    sky::Ref<sky::Text> TimerText;
    bool countdown = false;
    float currentTimerValue = 0.0f;
    float maxTimerValue = 0.0f;
    Qwest* currentQwest = nullptr;
    float displayedMin = 0.0f;
    float displayedSec = 0.0f;

    void StartCountdown(float timerValue, Qwest* qwest);
    void EndCountdown();
    void AddAdditionalTime(float value);
    // Adds that share of the quest's whole time and logs the seconds added.
    void AddAdditionalTimeOfProcentMaxTime(float procent);
    void QwestCanceled(const Qwest* qwest);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Redraw();
    static inline SceneInstance<QwestTimerManager> instance;
};
