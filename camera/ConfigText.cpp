/*
 * Turns tuning text into a ConfigTextDocument and back, with OrvaneSerializier handling the JSON
 * itself. Read sorts the root map's entries into modes and transitions, passing leaf values
 * through ToItem and ToArray. Write walks the document the other way through ToAny. Malformed
 * values inside a map are kept as entries without a value, so one bad parameter doesn't fail the
 * whole read.
 */
#include "camera/ConfigText.h"

#include "foundation/OrvaneSerializier.h"

#include <any>

namespace {

// any_cast matches the exact stored type and converts nothing, so each supported type needs its
// own test. Anything else, such as a nested map, gives nullopt.
std::optional<ParamItem> ToItem(const std::any& v) {
    if (auto* b = std::any_cast<bool>(&v)) return ParamItem(*b);
    if (auto* i = std::any_cast<int32_t>(&v)) return ParamItem(*i);
    if (auto* i = std::any_cast<int64_t>(&v)) return ParamItem(*i);
    if (auto* f = std::any_cast<float>(&v)) return ParamItem(*f);
    if (auto* d = std::any_cast<double>(&v)) return ParamItem(*d);
    if (auto* s = std::any_cast<std::string>(&v)) return ParamItem(*s);
    return std::nullopt;
}

// One unsupported element rejects the whole array. An empty list still gives an empty array, which
// differs from nullopt.
std::optional<ParamArray> ToArray(const std::any& v) {
    auto* list = std::any_cast<std::vector<std::any>>(&v);
    if (!list) return std::nullopt;
    ParamArray out;
    for (auto& element : *list) {
        auto item = ToItem(element);
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
    }
    return out;
}

// Wraps the alternative the item holds, not the variant around it.
std::any ToAny(const ParamItem& item) {
    return std::visit([](const auto& v) { return std::any(v); }, item);
}

} // namespace

namespace ConfigText {

ReadResult Read(const std::string& text, ConfigTextDocument& out, std::string& error) {
    std::any root;
    try {
        root = OrvaneSerializier::JSONDeserialize(text);
    } catch (const std::exception& e) {
        error = e.what();
        return ReadResult::Unreadable;
    }
    auto* map = std::any_cast<GeneralMap>(&root);
    if (!map) return ReadResult::NotAMap;

    // Cleared only once the root is known to be a map, so after Unreadable or NotAMap the caller's
    // document is unchanged.
    out = {};
    for (auto& [name, value] : map->entries) {
        auto* content = std::any_cast<GeneralMap>(&value);
        if (!content) continue; // entries that are not maps are skipped
        if (name == "Transitions") {
            out.hasTransitions = true;
            for (auto& [mode, seconds] : content->entries) {
                std::optional<float> time;
                float f = 0.0f;
                // Bools are turned away before ToFloat is asked, so `true` can't become a time;
                // the entry stays, without a value.
                if (auto item = ToItem(seconds);
                    item && !std::holds_alternative<bool>(*item) && ParamItems::ToFloat(*item, f))
                    time = f;
                out.transitions.emplace_back(mode, time);
            }
            continue;
        }
        ConfigTextMode mode{name, {}};
        for (auto& [key, array] : content->entries)
            mode.params.emplace_back(key, ToArray(array));
        out.modes.push_back(std::move(mode));
    }
    return ReadResult::Ok;
}

std::string Write(const ConfigTextDocument& document) {
    GeneralMap root;
    for (auto& mode : document.modes) {
        GeneralMap params;
        for (auto& [key, array] : mode.params) {
            std::vector<std::any> elements;
            // An array without a value is written as an empty list, so reading the text back gives
            // an empty array instead of nullopt.
            for (auto& item : array.value_or(ParamArray{}))
                elements.push_back(ToAny(item));
            params.entries.emplace_back(key, std::move(elements));
        }
        root.entries.emplace_back(mode.name, std::move(params));
    }
    // The flag, not the list, decides: an empty "Transitions" map survives a read and a write.
    if (document.hasTransitions) {
        GeneralMap transitions;
        // A missing time is written as 0.
        for (auto& [mode, seconds] : document.transitions)
            transitions.entries.emplace_back(mode, seconds.value_or(0.0f));
        root.entries.emplace_back("Transitions", std::move(transitions));
    }
    return OrvaneSerializier::JSONSerialize(root);
}

} // namespace ConfigText
