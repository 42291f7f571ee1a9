#include "foundation/TimeServerSettings.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

#include <cstdlib>

namespace {

void ReadText(const sky::Json& config, const char* name, std::string& out) {
    if (auto* v = config.Find(name); v && v->IsString()) out = v->AsString();
}

void ReadSeconds(const sky::Json& config, const char* name, float& out) {
    if (auto* v = config.Find(name); v && v->IsNumber() && v->AsDouble() > 0)
        out = static_cast<float>(v->AsDouble());
}

} // namespace

TimeServerSettings TimeServerSettings::Load() {
    TimeServerSettings s;
    if (auto text = sky::Assets::LoadText("Config/TimeServer")) {
        try {
            sky::Json config = sky::Json::Parse(*text);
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
    }
    if (const char* url = std::getenv("SKYLINE_TIME_SERVER_URL"); url && *url) s.Url = url;
    if (const char* token = std::getenv("SKYLINE_TIME_SERVER_TOKEN"); token && *token) s.AuthToken = token;
    return s;
}
