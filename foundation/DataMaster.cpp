/*
 * Fetches the time from a configured server and records it as a property's purchase time.
 * SavePurchaseTime starts RequestServerTime, whose callback reaches StorePurchaseTime only after a
 * valid reply, so a failed request leaves the profile untouched. The time is saved under the bare
 * property name, and the name joins a stored list that DeleteAllPropertys later uses to find the
 * values to erase. DateMaster shares the same request routine.
 */
#include "foundation/DataMaster.h"

#include "foundation/BaseProfile.h"
#include "foundation/RequestPrototype.h"
#include "foundation/SceneLookup.h"
#include "foundation/TimeServerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/Http.h"

#include <algorithm>
#include <cmath>
#include <memory>

SceneInstance<DataMaster> DataMaster::_instance;

DataMaster* DataMaster::Instance() {
    return RegisteredOrFirstFound(_instance);
}

std::string DataMaster::Url() {
    return TimeServerSettings::Load().Url;
}

void DataMaster::Awake() {
    _instance.Register(this);
    // Loading the saved names first matters because StorePurchaseTime writes the whole list back;
    // starting from an empty one would lose earlier entries. A missing array becomes an empty
    // vector.
    _listOfProperty = BaseProfile::ResolveArray<std::string>(key_array).value_or(std::vector<std::string>{});
}

void DataMaster::OnDestroy() {
    _instance.Unregister(this);
}

void DataMaster::SavePurchaseTime(const std::string& propertyname) {
    _propertyName = propertyname;
    StartRoutine(
        RequestServerTime([this, propertyname](const DateTime& t) { StorePurchaseTime(propertyname, t); }));
}

void DataMaster::StorePurchaseTime(const std::string& propertyname, const DateTime& time) {
    // The packed 64-bit value is kept as decimal text, the form DateMaster::GetDifferenceTime
    // parses.
    BaseProfile::StoreValue(std::to_string(time.ToBinary()), propertyname);
    // A repeated purchase overwrites its time but adds no second list entry.
    if (std::find(_listOfProperty.begin(), _listOfProperty.end(), propertyname) == _listOfProperty.end()) {
        _listOfProperty.push_back(propertyname);
        BaseProfile::StoreArray(_listOfProperty, key_array);
    }
}

std::optional<DateTime> DataMaster::UnixTimeStampToDateTime(double unixTimeStamp) {
    double ms = std::round(unixTimeStamp);
    // NaN, infinities and magnitudes beyond the int64_t range must be rejected before the cast,
    // which would be undefined for them. The calendar limits are checked afterwards by
    // FromUnixMilliseconds.
    if (!std::isfinite(ms) || std::fabs(ms) > 1.0e18) return std::nullopt;
    return DateTime::FromUnixMilliseconds(static_cast<int64_t>(ms));
}

void DataMaster::DeleteAllPropertys() {
    // Names come from the profile, not from an instance, so this works without a DataMaster in the
    // scene. They must be read before ClearArray removes them.
    auto names = BaseProfile::ResolveArray<std::string>(key_array);
    if (!names) return;
    for (auto& name : *names)
        BaseProfile::ClearValue(name);
    BaseProfile::ClearArray(key_array);
}

sky::Routine DataMaster::RequestServerTime(std::function<void(const DateTime&)> onTime) {
    const TimeServerSettings settings = TimeServerSettings::Load();
    if (settings.Url.empty()) {
        sky::Log::Error("DataMaster: no time server address is configured");
        co_return;
    }
    // The callback shares ownership of this slot, so a response arriving after the routine is
    // destroyed still has valid memory to write to.
    auto reply = std::make_shared<std::optional<sky::HttpResponse>>();
    sky::Http::Get(settings.Url, {{"Auth-Token", settings.AuthToken}},
                   {settings.ConnectTimeout, settings.Timeout},
                   [reply](const sky::HttpResponse& r) { *reply = r; });
    // GCC 12 destroys temporaries of a co_await operand twice, so the predicate holds a plain pointer
    // (it only runs while this frame, and so `reply`, is alive).
    co_await sky::Wait::Until([pending = reply.get()] { return pending->has_value(); });

    const sky::HttpResponse& r = **reply;
    // An error status still carries the server's reply object when it has one; only a failure without a
    // readable reply ends here.
    auto record = r.status != 0 ? RequestPrototype::Parse(r.body) : std::nullopt;
    // A successful status with an unparsable body passes this check and ends at the "not a time"
    // warning below.
    if (!r.ok && !record) {
        sky::Log::Warning("DataMaster: time request failed: " + r.error);
        co_return;
    }
    std::optional<DateTime> time;
    // The reply's message field is taken as Unix milliseconds.
    if (record) time = UnixTimeStampToDateTime(static_cast<double>(record->message));
    if (!time) {
        sky::Log::Warning("DataMaster: the time server's reply is not a time");
        co_return;
    }
    onTime(*time);
}
