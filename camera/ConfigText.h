#pragma once
// The tuning text of a camera configuration: a map with one entry per configuration mode (parameter key →
// parameter array) and, for more than one mode, "Transitions" (mode → seconds).

#include "camera/ConfigParam.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ConfigTextMode {
    std::string name;
    // Parameters in text order; an entry that is not an array has no value.
    std::vector<std::pair<std::string, std::optional<ParamArray>>> params;
};

struct ConfigTextDocument {
    std::vector<ConfigTextMode> modes;
    // Transition times in text order; an entry that is not a number has no value.
    std::vector<std::pair<std::string, std::optional<float>>> transitions;
    bool hasTransitions = false;
};

namespace ConfigText {

enum class ReadResult { Ok, NotAMap, Unreadable };

// Reads a text; `error` tells why an unreadable text failed.
ReadResult Read(const std::string& text, ConfigTextDocument& out, std::string& error);
std::string Write(const ConfigTextDocument& document);

} // namespace ConfigText
