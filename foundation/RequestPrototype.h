#pragma once
// The time server's reply: {"code": n, "message": milliseconds since 1970-01-01 00:00 UTC}.

#include <cstdint>
#include <optional>
#include <string>

struct RequestPrototype {
    int32_t code = 0;
    int64_t message = 0;

    // Nothing unless the text is a JSON object with a numeric "message" ("code" is optional).
    static std::optional<RequestPrototype> Parse(const std::string& text);
};
