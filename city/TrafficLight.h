#pragma once
// A traffic light: its lamps (and, for red, the invisible blockers that stop traffic) switch on colour by
// colour in step with game time, so lights with equal timings agree across the city. The sweep runs from
// the first entry to the last and back, the end entries lasting half as long on each pass.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <map>
#include <string>
#include <vector>

class TrafficLight : public sky::Component {
public:
    enum class TrafficLightColor { None = -1, Red = 0, Yellow = 1, Green = 2 };
    struct LightObjects {
        TrafficLightColor TrafficLight = TrafficLightColor::None;
        float ActiveTime = 0.0f; // seconds
        // Active while this colour is on: lamps and, for red, blockers on the pseudo-obstacle layer.
        std::vector<sky::Ref<sky::SceneObject>> Objects;
    };

    static constexpr const char* TrafficObstaclesLayerName = "TrafficPseudoObstacles";
    static inline bool IsDebug = false;

    bool RedFirst = false; // even cycles sweep from the first entry when set
    // In colour order: entry i holds colour i.
    std::vector<LightObjects> LightAndObjects;
    std::map<TrafficLightColor, sky::Color> colorsByType = {
        {TrafficLightColor::Red, {1.0f, 0.0f, 0.0f, 1.0f}},
        {TrafficLightColor::Yellow, {1.0f, 0.92156863f, 0.015686275f, 1.0f}},
        {TrafficLightColor::Green, {0.0f, 1.0f, 0.0f, 1.0f}}};

    // Why the entries can't run a light (no entries, a zero cycle, an entry out of its colour's place);
    // empty when they can.
    static std::string CheckEntries(const std::vector<LightObjects>& entries);

    void ActivateLight(TrafficLightColor color);
    void NextSignal();
    // The colour showing `phaseTime` seconds into a cycle; `remaining` is what is left of it, `sweep` the
    // direction the cycle runs (true: toward higher entries).
    TrafficLightColor CalculateCurrentColor(float phaseTime, bool evenCycle, float& remaining, bool& sweep);
    int CalculateNextLightIndex() const;
    void SetLightObjectsStatus(TrafficLightColor color, bool activate);

    TrafficLightColor CurrentColor() const { return currentTrafficLight; }
    float CurrentSignalLength() const { return currentSignalLength; }
    float CycleTime() const { return cycleTime; }
    bool RedPhase() const { return redPhase; }
    bool Refused() const { return refused; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    const LightObjects* Entry(TrafficLightColor color) const;

    float lastSignalChangeTime = 0.0f;
    TrafficLightColor currentTrafficLight = TrafficLightColor::Red;
    float currentSignalLength = 0.0f;
    bool redPhase = false;
    float cycleTime = 0.0f;
    bool refused = false;
};

template <> struct sky::EnumMembers<TrafficLight::TrafficLightColor> {
    using T = TrafficLight::TrafficLightColor;
    static constexpr std::pair<T, std::string_view> list[] = {
        {T::None, "None"}, {T::Red, "Red"}, {T::Yellow, "Yellow"}, {T::Green, "Green"}};
};
