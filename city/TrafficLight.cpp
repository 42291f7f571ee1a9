/*
 * Runs one light as a sweep over its entries, forward in one cycle and backward in the next,
 * driven by game time. Awake checks the entries, halves the end times and sums the cycle. OnEnable
 * needs that sum to work out from the clock which entry should show and how much of it is left, so
 * a light enabled late still falls into step. After that FixedUpdate waits for the current signal
 * to run out and NextSignal moves one entry on or turns the sweep round.
 */
#include "city/TrafficLight.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <cmath>

std::string TrafficLight::CheckEntries(const std::vector<LightObjects>& entries) {
    if (entries.empty()) return "it has no lights";
    float cycle = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The colour's number doubles as the index in Entry and NextSignal, so an entry out of
        // place would switch the wrong lamps.
        if (static_cast<int>(entries[i].TrafficLight) != static_cast<int>(i))
            return "entry " + std::to_string(i) + " holds " + sky::EnumName(entries[i].TrafficLight);
        cycle += entries[i].ActiveTime;
    }
    // The negated test refuses a NaN sum as well as a zero or negative one.
    if (!(cycle > 0.0f)) return "its cycle time is 0";
    return {};
}

void TrafficLight::Awake() {
    // Checked before the halving: the sweep would divide game time by a zero cycle or index past the
    // entries.
    const std::string fault = CheckEntries(LightAndObjects);
    if (!fault.empty()) {
        refused = true;
        sky::Log::Error("Traffic light '" + sceneObject()->name() + "' refused: " + fault);
        // Blockers go off with the lamps, so a refused light doesn't hold up traffic for good.
        for (const LightObjects& entry : LightAndObjects)
            for (const auto& o : entry.Objects)
                if (sky::SceneObject* object = o.Get()) object->SetActive(false);
        SetEnabled(false);
        return;
    }
    // Each end entry shows twice in a row at the turn of the sweep.
    LightAndObjects.front().ActiveTime *= 0.5f;
    // Times of 10, 2 and 10 become 5, 2 and 5, a cycle of 12; at the turn the end entry runs 5 s
    // to close one sweep and 5 s to open the next.
    LightAndObjects.back().ActiveTime *= 0.5f;
    cycleTime = 0.0f;
    for (const LightObjects& entry : LightAndObjects)
        cycleTime += entry.ActiveTime;
    // ActivateLight switches off just the previous colour, so the others have to be dark before
    // the first call.
    for (const LightObjects& entry : LightAndObjects)
        SetLightObjectsStatus(entry.TrafficLight, false);
}

void TrafficLight::OnEnable() {
    if (refused) return;
    const float now = sky::Time::time();
    // With entries of 5, 2 and 5 s, time 30 falls in cycle 2 (even) at phase 6; a RedFirst light
    // then shows entry 1 with 1 s left.
    const float cycle = std::floor(now / cycleTime);
    const float phase = now - cycle * cycleTime;
    const bool evenCycle = std::fmod(cycle, 2.0f) == 0.0f;
    float remaining = 0.0f;
    bool sweep = false;
    const TrafficLightColor color = CalculateCurrentColor(phase, evenCycle, remaining, sweep);
    ActivateLight(color);
    // Must follow ActivateLight, which has just set the full length of the entry.
    currentSignalLength = remaining;
}

void TrafficLight::FixedUpdate() {
    if (refused) return;
    if (sky::Time::time() >= lastSignalChangeTime + currentSignalLength) NextSignal();
}

TrafficLight::TrafficLightColor TrafficLight::CalculateCurrentColor(float phaseTime, bool evenCycle,
                                                                    float& remaining, bool& sweep) {
    // Lights with equal timings but opposite RedFirst sweep in opposite directions: at phase 0 one
    // shows its first entry, the other its last.
    const bool forward = RedFirst ? evenCycle : !evenCycle;
    // Stored for CalculateNextLightIndex, so a call on a running light can turn its sweep.
    redPhase = forward;
    sweep = forward;
    remaining = 0.0f;
    if (LightAndObjects.empty()) return TrafficLightColor::None;
    const int count = static_cast<int>(LightAndObjects.size());
    float start = 0.0f;
    const LightObjects* last = nullptr;
    for (int k = 0; k < count; ++k) {
        const LightObjects& entry = LightAndObjects[static_cast<size_t>(forward ? k : count - 1 - k)];
        last = &entry;
        if (phaseTime < start + entry.ActiveTime) {
            remaining = entry.ActiveTime - (phaseTime - start);
            return entry.TrafficLight;
        }
        start += entry.ActiveTime;
    }
    // A phase at the very end of the cycle (rounding): the last entry, just over.
    return last->TrafficLight;
}

// The result may be -1 or one past the last entry; NextSignal takes that as the end of the sweep.
int TrafficLight::CalculateNextLightIndex() const {
    return static_cast<int>(currentTrafficLight) + (redPhase ? 1 : -1);
}

void TrafficLight::NextSignal() {
    const int next = CalculateNextLightIndex();
    if (next >= 0 && next < static_cast<int>(LightAndObjects.size())) {
        ActivateLight(static_cast<TrafficLightColor>(next));
        return;
    }
    // The end light stays on for another period while the sweep turns.
    redPhase = !redPhase;
    lastSignalChangeTime = sky::Time::time();
}

void TrafficLight::ActivateLight(TrafficLightColor color) {
    // The old colour goes off before the new one comes on, so an object listed under both ends up
    // active.
    if (currentTrafficLight != TrafficLightColor::None) SetLightObjectsStatus(currentTrafficLight, false);
    SetLightObjectsStatus(color, true);
    if (const LightObjects* entry = Entry(color)) currentSignalLength = entry->ActiveTime;
    currentTrafficLight = color;
    lastSignalChangeTime = sky::Time::time();
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor color, bool activate) {
    const LightObjects* entry = Entry(color);
    if (!entry) return;
    for (const auto& o : entry->Objects)
        if (sky::SceneObject* object = o.Get()) object->SetActive(activate);
}

const TrafficLight::LightObjects* TrafficLight::Entry(TrafficLightColor color) const {
    const int index = static_cast<int>(color);
    if (index < 0 || index >= static_cast<int>(LightAndObjects.size())) return nullptr;
    return &LightAndObjects[static_cast<size_t>(index)];
}
