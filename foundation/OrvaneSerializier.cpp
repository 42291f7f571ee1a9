/*
 * Turns std::any values into tagged JSON and back, and converts plain values between numbers,
 * booleans, text and enumeration members. WriteGeneral finds a writer by C++ type and ReadGeneral
 * a reader by the "$type" text, both in one process-wide registry that AddType fills. Reading
 * recurses through the codecs with a shared ReadContext, where RememberId stores finished values
 * and ResolveRef looks them up, so an "$id" has to be read before its "$ref". Reading and
 * conversion report a misfit by throwing; JSONDeserialize turns the reading errors into a log line
 * and an empty result.
 */
#include "foundation/OrvaneSerializier.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace serialization {

namespace {

// A function-local static, so types can register during static initialisation in whatever order
// the files come. Entries sit behind unique_ptr because AddType and FindType hand out references
// and pointers that must survive the vector's growth.
std::vector<std::unique_ptr<TypeInfo>>& Registry() {
    static std::vector<std::unique_ptr<TypeInfo>> types;
    return types;
}

// The kinds that plain JSON reads into, so that "$type" texts of them are always understood.
void EnsureBuiltins() {
    // The static makes this run once. AddType must not look types up through FindType, which would
    // re-enter this initialiser while it is still running.
    static const bool done = [] {
        TypeOf<int32_t>();
        TypeOf<int64_t>();
        TypeOf<float>();
        TypeOf<double>();
        TypeOf<bool>();
        TypeOf<std::string>();
        TypeOf<std::vector<std::any>>();
        TypeOf<GeneralMap>();
        return true;
    }();
    (void)done;
}

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole trimmed text has to be a number: " +42 " gives 42, while "42x", an empty text and a
// value beyond 64 bits give nothing. from_chars takes no leading plus, hence the erase.
std::optional<int64_t> ParseInteger(std::string s) {
    s = Trim(s);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// What a parsed value stands for: one per node, plus the bytes of its texts and member names.
size_t Weight(const sky::Json& j) {
    switch (j.kind()) {
    case sky::Json::Kind::String:
        return 1 + j.AsString().size();
    case sky::Json::Kind::Array: {
        size_t w = 1;
        for (auto& e : j.AsArray())
            w += Weight(e);
        return w;
    }
    case sky::Json::Kind::Object: {
        size_t w = 1;
        for (auto& [k, v] : j.AsObject())
            w += k.size() + Weight(v);
        return w;
    }
    default:
        return 1;
    }
}

int64_t CheckRange(int64_t v, int64_t min, int64_t max) {
    if (v < min || v > max) throw std::out_of_range("value was either too large or too small");
    return v;
}

} // namespace

const TypeInfo& AddType(TypeInfo info) {
    auto& reg = Registry();
    for (auto& t : reg)
        if (t->name == info.name) {
            // Registering a type again gives back the first entry. One name for two C++ types is
            // refused, since a "$type" text could then mean either.
            if (t->type == info.type) return *t;
            throw std::logic_error("OrvaneSerializier: two types are registered as " + info.name);
        }
    reg.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *reg.back();
}

const TypeInfo* FindType(const std::string& name) {
    EnsureBuiltins();
    for (auto& t : Registry())
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* FindType(std::type_index type) {
    EnsureBuiltins();
    for (auto& t : Registry())
        if (t->type == type) return t.get();
    return nullptr;
}

sky::Json WriteGeneral(const std::any& value) {
    if (!value.has_value()) return sky::Json();
    const TypeInfo* info = FindType(std::type_index(value.type()));
    if (!info)
        throw std::logic_error(std::string("OrvaneSerializier: unregistered type ") + value.type().name());
    sky::Json j = info->write(value);
    // A type that writes an object has put its own "$type" in it. Anything else is wrapped: an
    // int32_t 5 becomes {"$content":5,"$type":"System.Int32"}.
    if (info->writesObject) return j;
    sky::Json wrapped = sky::Json::MakeObject();
    wrapped.Add("$content", std::move(j));
    wrapped.Add("$type", info->name);
    return wrapped;
}

std::any ReadGeneral(const sky::Json& j, ReadContext& ctx) {
    switch (j.kind()) {
    case sky::Json::Kind::Null:
        return {};
    case sky::Json::Kind::Bool:
        return j.AsBool();
    case sky::Json::Kind::Int:
        return j.AsInt();
    case sky::Json::Kind::Float:
        return j.AsDouble();
    case sky::Json::Kind::String:
        return j.AsString();
    case sky::Json::Kind::Array:
        return Codec<std::vector<std::any>>::Read(j, ctx);
    case sky::Json::Kind::Object:
        break;
    }
    // References are resolved before "$type" is looked at; an object with neither is read as a
    // map.
    if (auto* ref = ResolveRef(j, ctx)) return *ref;
    const sky::Json* type = j.Find("$type");
    if (!type) return Codec<GeneralMap>::Read(j, ctx);
    if (!type->IsString()) throw DeserializeError("\"$type\" is not a string");
    const TypeInfo* info = FindType(type->AsString());
    if (!info) throw DeserializeError("unknown type '" + type->AsString() + "'");
    // Codecs of this kind read the whole object and remember its "$id" themselves. The others see
    // only the content, so the id on the wrapper is recorded below.
    if (info->writesObject) return info->read(j, ctx);
    const sky::Json* content = j.Find("$content");
    if (!content) throw DeserializeError("a " + info->name + " without \"$content\"");
    const size_t copiedBefore = ctx.copied;
    std::any value = info->read(*content, ctx);
    RememberId(j, value, ctx, copiedBefore);
    return value;
}

const std::any* ResolveRef(const sky::Json& j, ReadContext& ctx) {
    const sky::Json* ref = j.IsObject() ? j.Find("$ref") : nullptr;
    if (!ref) return nullptr;
    if (ref->IsString())
        for (auto& r : ctx.ids)
            if (r.id == ref->AsString()) {
                // A target of weight 500 fits eight times into the 4096 that a short text gets;
                // the ninth reference makes 4500 and throws. A text of 1000 bytes may copy up to
                // 16000.
                ctx.copied += r.weight;
                if (ctx.copied > ctx.budget)
                    throw DeserializeError("its \"$ref\"s make it more than " +
                                           std::to_string(ReadContext::kGrowthFactor) +
                                           " times as large as its text");
                return &r.value;
            }
    // Values are remembered only once they are fully read, so a reference to an object from inside
    // itself ends here too.
    throw DeserializeError("a \"$ref\" to no earlier \"$id\"");
}

void RememberId(const sky::Json& j, const std::any& value, ReadContext& ctx, size_t copiedBefore) {
    if (const sky::Json* id = j.Find("$id"); id && id->IsString())
        ctx.ids.push_back({id->AsString(), value, Weight(j) + (ctx.copied - copiedBefore)});
}

std::optional<PlainValue> AsPlain(const std::any& value) {
    if (!value.has_value()) return std::nullopt;
    const TypeInfo* info = FindType(std::type_index(value.type()));
    if (!info || !info->toPlain) return std::nullopt;
    return info->toPlain(value);
}

int64_t PlainToInteger(const PlainValue& v, int64_t min, int64_t max) {
    switch (v.kind) {
    case PlainValue::Kind::Integer:
    case PlainValue::Kind::Enumeration:
        return CheckRange(v.integer, min, max);
    case PlainValue::Kind::Boolean:
        return CheckRange(v.boolean ? 1 : 0, min, max);
    case PlainValue::Kind::Floating: {
        if (std::isnan(v.floating)) throw std::out_of_range("NaN is no integer");
        // The range is tested after rounding: 2.5 gives 2, 3.5 gives 4, and 2147483647.4 still
        // fits an int32_t.
        double r = std::nearbyint(v.floating); // the default rounding mode: half to even
        // INT64_MAX has no exact double and becomes 2^63, which doesn't fit an int64_t. Testing
        // with >= against max + 1.0 refuses it before the cast, and is exact for int32_t as well.
        if (r < static_cast<double>(min) || r >= static_cast<double>(max) + 1.0)
            throw std::out_of_range("value was either too large or too small");
        return static_cast<int64_t>(r);
    }
    case PlainValue::Kind::Text: {
        auto parsed = ParseInteger(v.text);
        if (!parsed) throw std::invalid_argument("'" + v.text + "' is not an integer");
        return CheckRange(*parsed, min, max);
    }
    }
    throw std::invalid_argument("not a number");
}

double PlainToFloating(const PlainValue& v) {
    switch (v.kind) {
    case PlainValue::Kind::Integer:
    case PlainValue::Kind::Enumeration:
        return static_cast<double>(v.integer);
    case PlainValue::Kind::Boolean:
        return v.boolean ? 1.0 : 0.0;
    case PlainValue::Kind::Floating:
        return v.floating;
    case PlainValue::Kind::Text: {
        std::string s = Trim(v.text);
        if (s == "NaN") return std::nan("");
        if (s == "Infinity") return HUGE_VAL;
        if (s == "-Infinity") return -HUGE_VAL;
        if (!s.empty() && s[0] == '+') s.erase(0, 1);
        double d = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), d);
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
            throw std::invalid_argument("'" + v.text + "' is not a number");
        return d;
    }
    }
    throw std::invalid_argument("not a number");
}

bool PlainToBoolean(const PlainValue& v) {
    switch (v.kind) {
    case PlainValue::Kind::Integer:
    case PlainValue::Kind::Enumeration:
        return v.integer != 0;
    case PlainValue::Kind::Boolean:
        return v.boolean;
    case PlainValue::Kind::Floating:
        return v.floating != 0.0;
    // Text has to be "true" or "false" in any letter case; "1" is refused although the integer 1
    // counts as true.
    case PlainValue::Kind::Text: {
        std::string s = Trim(v.text);
        if (EqualsNoCase(s, "true")) return true;
        if (EqualsNoCase(s, "false")) return false;
        throw std::invalid_argument("'" + v.text + "' is not a boolean");
    }
    }
    throw std::invalid_argument("not a boolean");
}

std::string PlainToText(const PlainValue& v) {
    switch (v.kind) {
    case PlainValue::Kind::Integer:
        return std::to_string(v.integer);
    case PlainValue::Kind::Boolean:
        return v.boolean ? "True" : "False";
    case PlainValue::Kind::Floating: {
        std::string s = sky::Json::FormatFloat(v.floating, v.digits);
        // A whole number loses its ending, so "5.0" becomes "5". A result in quotes loses them, as
        // this text is not going into JSON.
        if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
        if (s.size() > 2 && s.front() == '"') s = s.substr(1, s.size() - 2);
        return s;
    }
    case PlainValue::Kind::Text:
    case PlainValue::Kind::Enumeration:
        return v.text;
    }
    return {};
}

double NonFiniteFromText(const std::string& text) {
    if (text == "NaN") return std::nan("");
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    throw DeserializeError("expected a number");
}

int64_t ReadInteger(const sky::Json& j, int64_t min, int64_t max) {
    if (j.IsInt()) {
        if (j.AsInt() < min || j.AsInt() > max) throw DeserializeError("integer out of range");
        return j.AsInt();
    }
    // 5.0 is taken as 5, but 5.5 is refused. NaN fails the comparison with itself; an infinity
    // passes it and is stopped by the range test.
    if (j.IsFloat() && std::trunc(j.AsDouble()) == j.AsDouble()) {
        double d = j.AsDouble();
        if (d < static_cast<double>(min) || d >= static_cast<double>(max) + 1.0)
            throw DeserializeError("integer out of range");
        return static_cast<int64_t>(d);
    }
    throw DeserializeError("expected an integer");
}

std::optional<int64_t> ParseEnumText(const std::string& text,
                                     const std::vector<std::pair<int64_t, std::string>>& members,
                                     bool flags) {
    // A number is accepted without checking that a member has that value, because EnumText writes
    // numbers for values it can't name.
    if (auto n = ParseInteger(text)) return n;
    int64_t value = 0;
    size_t start = 0;
    int parts = 0;
    // The <= lets an empty last part be looked up too, so "A," is refused unless some member has
    // an empty name.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part =
            Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        const std::pair<int64_t, std::string>* found = nullptr;
        for (auto& m : members)
            if (m.second == part) found = &m;
        // Letter case is ignored only when no exact match exists, which keeps members that differ
        // just in case apart.
        if (!found)
            for (auto& m : members)
                if (EqualsNoCase(m.second, part)) found = &m;
        if (!found) return std::nullopt;
        // With A = 1 and C = 4, "A, C" gives 5; the check after the loop allows such a list for
        // flag sets only.
        value |= found->first;
        ++parts;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts > 1 && !flags) return std::nullopt;
    return value;
}

std::string EnumText(int64_t value, const std::vector<std::pair<int64_t, std::string>>& members, bool flags) {
    for (auto& [v, name] : members)
        if (v == value) return name;
    if (flags && value != 0) {
        std::vector<std::pair<int64_t, std::string>> sorted = members;
        // Largest first, so a combined member is used before its parts. With A = 1, B = 2, AB = 3
        // and C = 4, the value 7 takes C, then AB, and leaves 0. Names go in at the front, which
        // gives "AB,C".
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
        int64_t rest = value;
        std::vector<std::string> names;
        for (auto& [v, name] : sorted)
            if (v != 0 && (rest & v) == v) {
                rest &= ~v;
                names.insert(names.begin(), name);
            }
        // Bits that no member covers would be lost in a list of names, so the number is written
        // instead.
        if (rest == 0) {
            std::string out;
            for (auto& n : names)
                out += (out.empty() ? "" : ",") + n;
            return out;
        }
    }
    return std::to_string(value);
}

sky::Json Codec<GeneralMap>::Write(const GeneralMap& m) {
    sky::Json j = sky::Json::MakeObject();
    for (auto& [k, v] : m.entries)
        j.Add(k, WriteGeneral(v));
    j.Add("$type", Name());
    return j;
}

GeneralMap Codec<GeneralMap>::Read(const sky::Json& j, ReadContext& ctx) {
    if (auto* ref = ResolveRef(j, ctx)) {
        if (auto* p = std::any_cast<GeneralMap>(ref)) return *p;
        throw DeserializeError("a reference does not point at a map");
    }
    if (!j.IsObject()) throw DeserializeError("expected an object");
    // An untagged object is accepted as a map; only a tag that names something else is an error.
    if (auto* type = j.Find("$type"); type && !(type->IsString() && type->AsString() == Name()))
        throw DeserializeError("a map is tagged as another type");
    const size_t copiedBefore = ctx.copied;
    GeneralMap out;
    // The two tags belong to the format, not to the map's entries. Entries are read before the map
    // itself is remembered, so their ids come first in ctx.ids.
    for (auto& [k, v] : j.AsObject())
        if (k != "$type" && k != "$id") out.entries.emplace_back(k, ReadGeneral(v, ctx));
    RememberId(j, out, ctx, copiedBefore);
    return out;
}

void LogFailure(const std::string& what) {
    sky::Log::Warning("OrvaneSerializier: cannot read the value: " + what);
}

} // namespace serialization

std::any OrvaneSerializier::JSONDeserialize(const std::string& text) {
    // Parsing stays outside the try so that a syntax error reaches the caller, while well-formed
    // text whose value can't be built is logged and gives an empty result.
    sky::Json j = sky::Json::Parse(text);
    try {
        serialization::ReadContext ctx(text.size());
        return serialization::ReadGeneral(j, ctx);
    } catch (const std::exception& e) {
        serialization::LogFailure(e.what());
        return {};
    }
}
