/*
 * Reads a reply in one pass and returns nothing at the first mismatch, while a "code" that is not
 * an integer merely leaves 0.
 */
#include "foundation/RequestPrototype.h"

#include "platform/json/Json.h"

#include <cmath>

std::optional<RequestPrototype> RequestPrototype::Parse(const std::string& text) {
    sky::Json reply;
    try {
        reply = sky::Json::Parse(text);
    } catch (const sky::JsonError&) {
        return std::nullopt;
    }
    if (!reply.IsObject()) return std::nullopt;
    const sky::Json* message = reply.Find("message");
    if (!message || !message->IsNumber()) return std::nullopt;

    RequestPrototype out;
    if (message->IsInt()) {
        out.message = message->AsInt();
    } else {
        double ms = std::round(message->AsDouble());
        // The bound sits just under the int64 limit of about 9.22e18, so the cast below cannot
        // overflow; 1234.6 is stored as 1235.
        if (!std::isfinite(ms) || std::fabs(ms) > 9.0e18) return std::nullopt;
        out.message = static_cast<int64_t>(ms);
    }
    if (const sky::Json* code = reply.Find("code"); code && code->IsInt())
        out.code = static_cast<int32_t>(code->AsInt());
    return out;
}
