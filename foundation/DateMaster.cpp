/*
 * Keeps a running server time and measures stored purchase times against it. GetTimeNow seeds
 * DateTimeNow through DataMaster's request, and Update advances it every frame. GetBalance builds
 * on GetDifferenceTime, which reads the text DataMaster stored under the property name, so both
 * must agree on key and format.
 */
#include "foundation/DateMaster.h"

#include "foundation/BaseProfile.h"
#include "foundation/DataMaster.h"
#include "foundation/SceneLookup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <charconv>
#include <stdexcept>

SceneInstance<DateMaster> DateMaster::_instance;

DateMaster* DateMaster::Instance() {
    return RegisteredOrFirstFound(_instance);
}

void DateMaster::Awake() {
    _instance.Register(this);
}

void DateMaster::OnDestroy() {
    _instance.Unregister(this);
}

void DateMaster::GetTimeNow() {
    StartRoutine(DataMaster::RequestServerTime([this](const DateTime& t) { DateTimeNow = t; }));
}

void DateMaster::Update() {
    // There is nothing to advance until the first answer; each later answer replaces the
    // accumulated time and any drift in it.
    if (DateTimeNow) *DateTimeNow = *DateTimeNow + TimeSpan::FromSeconds(sky::Time::unscaledDeltaTime());
}

std::optional<TimeSpan> DateMaster::GetDifferenceTime(const std::string& propertyname) {
    const std::string text = BaseProfile::ResolveValue<std::string>(propertyname, "");
    if (text.empty()) return std::nullopt;

    int64_t packed = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), packed);
    std::optional<DateTime> bought;
    // The whole text must be one number: "123x" parses as 123 but stops early, so it is rejected.
    if (err == std::errc() && end == text.data() + text.size()) bought = DateTime::FromBinary(packed);
    if (!bought) {
        sky::Log::Warning("DateMaster: the stored purchase time of " + propertyname + " is not readable");
        return std::nullopt;
    }
    return DateTimeNow.value_or(DateTime::MinValue()) - *bought;
}

std::optional<TimeSpan> DateMaster::GetBalance(const std::string& namproperty, const std::string& period) {
    auto passed = GetDifferenceTime(namproperty);
    if (!passed) return std::nullopt;
    auto span = TimeSpan::Parse(period);
    if (!span) throw std::invalid_argument("DateMaster: the period \"" + period + "\" is not a time span");
    // Before the server answered the difference is hugely negative; keep the sum from overflowing.
    __int128 left = static_cast<__int128>(span->ticks) - passed->ticks;
    // With period "1.00:00:00", 6 hours passed leave 18 hours, while 30 hours passed would leave
    // -6 and return zero.
    if (left <= 0) return TimeSpan{};
    // Values too large for the tick count are capped, not wrapped into a negative balance.
    return TimeSpan{left > INT64_MAX ? INT64_MAX : static_cast<int64_t>(left)};
}
