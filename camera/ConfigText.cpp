#include "camera/ConfigText.h"

#include "platform/json/Json.h"

namespace {

// Values may carry type tags ("$type", "$content" around a plain value, "$values" around a list); reading
// looks through them so that tagged and plain texts read alike.
const sky::Json& Untag(const sky::Json& value) {
    if (!value.IsObject()) return value;
    if (auto* content = value.Find("$content")) return Untag(*content);
    if (auto* values = value.Find("$values")) return Untag(*values);
    return value;
}

bool IsTag(const std::string& name) {
    return !name.empty() && name[0] == '$';
}

std::optional<ParamItem> ToItem(const sky::Json& raw) {
    const sky::Json& v = Untag(raw);
    switch (v.kind()) {
    case sky::Json::Kind::Bool:
        return ParamItem(v.AsBool());
    case sky::Json::Kind::Int:
        return ParamItem(v.AsInt());
    case sky::Json::Kind::Float:
        return ParamItem(v.AsDouble());
    case sky::Json::Kind::String:
        return ParamItem(v.AsString());
    default:
        return std::nullopt;
    }
}

std::optional<ParamArray> ToArray(const sky::Json& raw) {
    const sky::Json& v = Untag(raw);
    if (!v.IsArray()) return std::nullopt;
    ParamArray out;
    for (auto& element : v.AsArray()) {
        auto item = ToItem(element);
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
    }
    return out;
}

sky::Json ToJson(const ParamItem& item) {
    return std::visit(
        [](const auto& v) -> sky::Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>)
                return sky::Json(static_cast<double>(v), 7); // written with a float's 7 digits
            else if constexpr (std::is_same_v<T, int32_t>)
                return sky::Json(static_cast<int>(v));
            else
                return sky::Json(v);
        },
        item);
}

} // namespace

namespace ConfigText {

ReadResult Read(const std::string& text, ConfigTextDocument& out, std::string& error) {
    sky::Json root;
    try {
        root = sky::Json::Parse(text);
    } catch (const sky::JsonError& e) {
        error = e.what();
        return ReadResult::Unreadable;
    }
    const sky::Json& map = Untag(root);
    if (!map.IsObject()) return ReadResult::NotAMap;

    out = {};
    for (auto& [name, rawContent] : map.AsObject()) {
        const sky::Json& content = Untag(rawContent);
        if (IsTag(name) || !content.IsObject()) continue; // entries that are not maps are skipped
        if (name == "Transitions") {
            out.hasTransitions = true;
            for (auto& [mode, seconds] : content.AsObject()) {
                if (IsTag(mode)) continue;
                std::optional<float> value;
                float f = 0.0f;
                if (auto item = ToItem(seconds); item && ParamItems::ToFloat(*item, f)) value = f;
                out.transitions.emplace_back(mode, value);
            }
            continue;
        }
        ConfigTextMode mode{name, {}};
        for (auto& [key, array] : content.AsObject())
            if (!IsTag(key)) mode.params.emplace_back(key, ToArray(array));
        out.modes.push_back(std::move(mode));
    }
    return ReadResult::Ok;
}

std::string Write(const ConfigTextDocument& document) {
    sky::Json root = sky::Json::MakeObject();
    for (auto& mode : document.modes) {
        sky::Json params = sky::Json::MakeObject();
        for (auto& [key, array] : mode.params) {
            sky::Json elements = sky::Json::MakeArray();
            for (auto& item : array.value_or(ParamArray{}))
                elements.Push(ToJson(item));
            params.Add(key, std::move(elements));
        }
        root.Add(mode.name, std::move(params));
    }
    if (document.hasTransitions) {
        sky::Json transitions = sky::Json::MakeObject();
        for (auto& [mode, seconds] : document.transitions)
            transitions.Add(mode, sky::Json(static_cast<double>(seconds.value_or(0.0f)), 7));
        root.Add("Transitions", std::move(transitions));
    }
    return root.Dump();
}

} // namespace ConfigText
