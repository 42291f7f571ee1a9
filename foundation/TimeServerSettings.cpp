/*
 * Builds the settings in layers: the struct's defaults, then the fields the JSON asset gives, then
 * the environment. Each field is read on its own, so an unusable one keeps its earlier value and
 * doesn't affect the rest.
 */
#include "foundation/TimeServerSettings.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

#include <cstdlib>

namespace {

void ReadText(const sky::Json& config, const char* name, std::string& out) {
    // A missing or non-text value leaves the default without a log line.
    if (auto* v = config.Find(name); v && v->IsString()) out = v->AsString();
}

// Time-outs beyond a day are no time-outs; the HTTP layer counts them in whole milliseconds.
constexpr double kMaxSeconds = 86400.0;

void ReadSeconds(const sky::Json& config, const char* name, float& out) {
    const sky::Json* v = config.Find(name);
    if (!v) return;
    // A value that is not a number becomes 0 and so fails the range check below, taking the same
    // error path as zero, negative or oversized values.
    double d = v->IsNumber() ? v->AsDouble() : 0.0;
    if (d > 0.0 && d <= kMaxSeconds) {
        out = static_cast<float>(d);
        return;
    }
    sky::Log::ErrorFormat(
        "TimeServerSettings: \"{0}\" in Config/TimeServer is not a number of seconds from 0 to "
        "{1}; {2} s is used",
        name, kMaxSeconds, out);
}

} // namespace

TimeServerSettings TimeServerSettings::Parse(const std::string& text) {
    TimeServerSettings s;
    // Text that does not parse throws before any field is read, so the defaults are returned
    // whole.
    try {
        sky::Json config = sky::Json::Parse(text);
        if (config.IsObject()) {
            ReadText(config, "Url", s.Url);
            ReadText(config, "AuthToken", s.AuthToken);
            ReadSeconds(config, "ConnectTimeout", s.ConnectTimeout);
            ReadSeconds(config, "Timeout", s.Timeout);
        }
    } catch (const sky::JsonError&) {
        // The parser's message quotes the text near the fault, which may be the token.
        sky::Log::Error("TimeServerSettings: Config/TimeServer is not valid JSON");
    }
    return s;
}

TimeServerSettings TimeServerSettings::Load() {
    TimeServerSettings s;
    if (auto text = sky::Assets::LoadText("Config/TimeServer")) s = Parse(*text);
    // A variable that is set but empty counts as unset, so it cannot blank the asset's value.
    if (const char* url = std::getenv("SKYLINE_TIME_SERVER_URL"); url && *url) s.Url = url;
    if (const char* token = std::getenv("SKYLINE_TIME_SERVER_TOKEN"); token && *token) s.AuthToken = token;
    return s;
}
