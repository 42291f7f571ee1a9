/*
 * Turns the loosely typed elements of a tuning text into the six kinds of parameter and back, and
 * blends the kinds made of floats. For a text entry, Make supplies an empty parameter by kind and
 * Deserialize fills it through the ParamItems conversions, which take numbers, booleans and
 * strings. Serialize writes the elements in the order Deserialize reads them, with the kind name
 * first, so the two have to change together.
 */
#include "camera/ConfigParam.h"

#include "camera/Interpolation.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

using CharacterUtils::Interpolation;

namespace ParamItems {

// A string has to be a number to its last character: "0.5" reads as 0.5, while "0.5x" gives false.
// In the second case `out` has already been set to 0.5, so a caller that needs all or nothing
// reads into a temporary.
bool ToFloat(const ParamItem& item, float& out) {
    if (auto* b = std::get_if<bool>(&item)) {
        out = *b ? 1.0f : 0.0f;
        return true;
    }
    if (auto* s = std::get_if<std::string>(&item)) {
        const char* end = s->data() + s->size();
        auto [ptr, ec] = std::from_chars(s->data(), end, out);
        return ec == std::errc() && ptr == end;
    }
    std::visit(
        [&](auto v) {
            // The visitor is compiled for the string alternative too, which has no cast to float;
            // strings have been handled above.
            if constexpr (std::is_arithmetic_v<decltype(v)>) out = static_cast<float>(v);
        },
        item);
    return true;
}

bool ToBool(const ParamItem& item, bool& out) {
    if (auto* s = std::get_if<std::string>(&item)) {
        std::string lower;
        for (char c : *s)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the two words count, in either case: "TRUE" is accepted, but the text "1" is
        // refused although the number 1 reads as true below.
        if (lower != "true" && lower != "false") return false;
        out = lower == "true";
        return true;
    }
    float f = 0.0f;
    // The result can be ignored, because ToFloat fails only for strings and those have returned
    // already.
    ToFloat(item, f);
    out = f != 0.0f;
    return true;
}

// Other types go through double, which holds every int32 exactly: 2.5 gives 2, 3.5 gives 4 and the
// text "7" gives 7.
bool ToInt(const ParamItem& item, int& out) {
    if (auto* i = std::get_if<int32_t>(&item)) {
        out = *i;
        return true;
    }
    double d = 0.0;
    if (auto* s = std::get_if<std::string>(&item)) {
        const char* end = s->data() + s->size();
        auto [ptr, ec] = std::from_chars(s->data(), end, d);
        if (ec != std::errc() || ptr != end) return false;
    } else if (auto* b = std::get_if<bool>(&item)) {
        d = *b ? 1.0 : 0.0;
    } else {
        std::visit(
            [&](auto v) {
                if constexpr (std::is_arithmetic_v<decltype(v)>) d = static_cast<double>(v);
            },
            item);
    }
    // Checked before the cast, because converting NaN or a double outside the range of int is
    // undefined.
    if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX) return false;
    out = static_cast<int>(std::nearbyint(d)); // ties to even, as the number conversions do
    return true;
}

bool ToText(const ParamItem& item, std::string& out) {
    if (auto* s = std::get_if<std::string>(&item)) {
        out = *s;
        return true;
    }
    // The words are capitalised here, and ToBool reads them back whatever the case.
    if (auto* b = std::get_if<bool>(&item)) {
        out = *b ? "True" : "False";
        return true;
    }
    std::visit(
        [&](auto v) {
            if constexpr (std::is_arithmetic_v<decltype(v)>) out = fmt::format("{}", v);
        },
        item);
    return true;
}

} // namespace ParamItems

namespace {

std::string KindName(ConfigValue kind) {
    return sky::EnumName(kind);
}

// Reads `count` floats from element 1 on.
template <size_t N> bool ReadFloats(const ParamArray& array, float (&out)[N]) {
    // One more than N because element 0 is the kind name; surplus elements are ignored.
    if (array.size() < N + 1) return false;
    float read[N];
    for (size_t i = 0; i < N; ++i)
        if (!ParamItems::ToFloat(array[i + 1], read[i])) return false;
    // Copied only once all N have been read, so a bad last element does not leave `out` half
    // changed.
    std::copy(read, read + N, out);
    return true;
}

template <class T> const T* As(const Param& p) {
    return dynamic_cast<const T*>(&p);
}

} // namespace

std::unique_ptr<Param> Param::Make(ConfigValue kind) {
    switch (kind) {
    case ConfigValue::Bool:
        return std::make_unique<BoolParam>();
    case ConfigValue::Range:
        return std::make_unique<RangeParam>();
    case ConfigValue::Vector3:
        return std::make_unique<Vector3Param>();
    case ConfigValue::Vector2:
        return std::make_unique<Vector2Param>();
    case ConfigValue::String:
        return std::make_unique<StringParam>();
    case ConfigValue::Selection:
        return std::make_unique<SelectionParam>();
    }
    // Reached only for a value outside the six enumerators.
    return nullptr;
}

// Bool

ParamArray BoolParam::Serialize() const {
    return {KindName(Type()), value};
}
bool BoolParam::Deserialize(const ParamArray& array) {
    // Element 0 is not checked here; DeserializeText has already chosen the class by it.
    return array.size() >= 2 && ParamItems::ToBool(array[1], value);
}

// Range

ParamArray RangeParam::Serialize() const {
    return {KindName(Type()), value, min, max};
}
bool RangeParam::Deserialize(const ParamArray& array) {
    float f[3];
    if (!ReadFloats(array, f)) return false;
    value = f[0];
    min = f[1];
    max = f[2];
    return true;
}
void RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
    auto *a = As<RangeParam>(p0), *b = As<RangeParam>(p1);
    if (!a || !b) return;
    value = Interpolation::LerpS2(a->value, b->value, t);
    // The limits blend along with the value, and the result is not clamped to them.
    min = Interpolation::LerpS2(a->min, b->min, t);
    max = Interpolation::LerpS2(a->max, b->max, t);
}

// Vector3

ParamArray Vector3Param::Serialize() const {
    return {KindName(Type()), value.x, value.y, value.z};
}
bool Vector3Param::Deserialize(const ParamArray& array) {
    float f[3];
    if (!ReadFloats(array, f)) return false;
    value = {f[0], f[1], f[2]};
    return true;
}
void Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
    auto *a = As<Vector3Param>(p0), *b = As<Vector3Param>(p1);
    if (a && b) value = Interpolation::LerpS2(a->value, b->value, t);
}

// Vector2

ParamArray Vector2Param::Serialize() const {
    return {KindName(Type()), value.x, value.y};
}
bool Vector2Param::Deserialize(const ParamArray& array) {
    float f[2];
    if (!ReadFloats(array, f)) return false;
    value = {f[0], f[1]};
    return true;
}
void Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
    auto *a = As<Vector2Param>(p0), *b = As<Vector2Param>(p1);
    if (a && b) value = Interpolation::LerpS2(a->value, b->value, t);
}

// String

ParamArray StringParam::Serialize() const {
    return {KindName(Type()), value};
}
bool StringParam::Deserialize(const ParamArray& array) {
    // ToText takes every element type, so only a missing second element fails.
    return array.size() >= 2 && ParamItems::ToText(array[1], value);
}

// Selection

ParamArray SelectionParam::Serialize() const {
    // The index comes before the options it counts into: {"Selection", 1, "Simple", "Spherical"}
    // stands for the choice "Spherical".
    ParamArray out{KindName(Type()), static_cast<int32_t>(index)};
    for (auto& option : value)
        out.emplace_back(option);
    return out;
}
bool SelectionParam::Deserialize(const ParamArray& array) {
    int i = 0;
    if (array.size() < 2 || !ParamItems::ToInt(array[1], i)) return false;
    std::vector<std::string> options;
    for (size_t k = 2; k < array.size(); ++k) {
        std::string text;
        if (!ParamItems::ToText(array[k], text)) return false;
        options.push_back(std::move(text));
    }
    // An index outside the options would make every read of the choice fail.
    if (i < 0 || i >= static_cast<int>(options.size())) return false;
    // Assigned only after every check. Unlike CopyFrom, reading replaces the options too.
    index = i;
    value = std::move(options);
    return true;
}
int SelectionParam::Find(const std::string& val) const {
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i] == val) return static_cast<int>(i);
    return -1;
}
const std::string& SelectionParam::Selected() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(value.size()) ? value[static_cast<size_t>(index)] : none;
}
