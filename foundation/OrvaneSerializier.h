#pragma once
// Tagged JSON for any value: every value carries its type name ("$type"), a value that is not itself a JSON
// object sits in "$content". Types are found through a registry instead of run-time type lookup: only a
// registered type is ever built from a "$type" text.
//
// Enumerations list their members with sky::EnumMembers and give their full type name (and whether they
// are a flag set) with a specialization; classes describe their serialized fields:
//   template <> struct EnumDescription<Color> { static constexpr const char* Name = "Game.Color"; };
//   template <> struct ObjectDescription<LevelInfo> {
//       static constexpr const char* Name = "LevelInfo";
//       static void Fields(FieldList<LevelInfo>& f) { f.Add("_starsCount", &LevelInfo::_starsCount); }
//   };

#include "platform/core/EnumNames.h"
#include "platform/json/Json.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

template <class E> struct EnumDescription {};
template <class T> struct ObjectDescription {};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && sky::HasEnumMembers<E>::value && requires {
    EnumDescription<E>::Name;
};
template <class T>
concept DescribedObject = std::is_class_v<T> && requires {
    ObjectDescription<T>::Name;
};

// A map from text to general values, written as a JSON object of its entries.
struct GeneralMap {
    std::vector<std::pair<std::string, std::any>> entries;
    const std::any* Find(const std::string& key) const {
        for (auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
};

namespace serialization {

// A value that does not fit the type it is read as, or a "$type" that names no registered type.
class DeserializeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A "$ref" copies the value it points at, so a few bytes of text can stand for a huge value; every copy
// is weighed against a budget of a fixed multiple of the text's size.
struct ReadContext {
    static constexpr size_t kGrowthFactor = 16;
    static constexpr size_t kMinBudget = 4096;

    struct Remembered {
        std::string id;
        std::any value;
        size_t weight = 0; // JSON nodes and text bytes the value stands for
    };
    std::vector<Remembered> ids; // objects tagged "$id", for later "$ref"s
    size_t copied = 0;           // weight added by "$ref"s so far
    size_t budget = kMinBudget;

    ReadContext() = default;
    explicit ReadContext(size_t textSize) : budget(std::max(kMinBudget, textSize * kGrowthFactor)) {}
};

// A number, boolean, text or enumeration member, as the value conversions see it.
struct PlainValue {
    enum class Kind { Integer, Floating, Boolean, Text, Enumeration };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double floating = 0;
    bool boolean = false;
    std::string text; // texts; the member name of an enumeration
    std::type_index enumType = typeid(void);
    int digits = 0; // significant digits of a floating number shown as text
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool writesObject = false; // written as a JSON object that already holds its "$type"
    std::function<sky::Json(const std::any&)> write;
    std::function<std::any(const sky::Json&, ReadContext&)> read;
    std::function<PlainValue(const std::any&)> toPlain; // empty unless a plain convertible kind
};

const TypeInfo& AddType(TypeInfo info);
const TypeInfo* FindType(const std::string& name);
const TypeInfo* FindType(std::type_index type);

sky::Json WriteGeneral(const std::any& value);
std::any ReadGeneral(const sky::Json& json, ReadContext& ctx);
// The value an object {"$ref": id} points at, or nullptr when `json` is no reference; throws when the copy
// would take the value past its budget.
const std::any* ResolveRef(const sky::Json& json, ReadContext& ctx);
// Keeps a value tagged "$id"; `copiedBefore` is ctx.copied when reading the value began, so the copies made
// inside it count towards its own weight.
void RememberId(const sky::Json& json, const std::any& value, ReadContext& ctx, size_t copiedBefore);
std::optional<PlainValue> AsPlain(const std::any& value);

// Standard value conversions; throw std::invalid_argument or std::out_of_range when impossible.
int64_t PlainToInteger(const PlainValue& v, int64_t min, int64_t max);
double PlainToFloating(const PlainValue& v);
bool PlainToBoolean(const PlainValue& v);
std::string PlainToText(const PlainValue& v);

int64_t ReadInteger(const sky::Json& j, int64_t min, int64_t max);
// The non-finite number that the writer puts as text ("NaN", "Infinity", "-Infinity"); throws otherwise.
double NonFiniteFromText(const std::string& text);
std::optional<int64_t> ParseEnumText(const std::string& text,
                                     const std::vector<std::pair<int64_t, std::string>>& members, bool flags);
std::string EnumText(int64_t value, const std::vector<std::pair<int64_t, std::string>>& members, bool flags);

template <class T> struct Codec;

template <class T> struct IntegerCodec {
    static std::string Name() { return sizeof(T) == 4 ? "System.Int32" : "System.Int64"; }
    static constexpr bool WritesObject = false;
    static sky::Json Write(T v) { return sky::Json(static_cast<int64_t>(v)); }
    static T Read(const sky::Json& j, ReadContext&) {
        return static_cast<T>(ReadInteger(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    static PlainValue ToPlain(T v) { return {PlainValue::Kind::Integer, v, 0, false, {}, typeid(void)}; }
};
template <> struct Codec<int32_t> : IntegerCodec<int32_t> {};
template <> struct Codec<int64_t> : IntegerCodec<int64_t> {};

template <class T> struct FloatingCodec {
    static std::string Name() { return sizeof(T) == 4 ? "System.Single" : "System.Double"; }
    static constexpr bool WritesObject = false;
    // Singles show 7 significant digits, doubles 15.
    static sky::Json Write(T v) { return sky::Json(static_cast<double>(v), sizeof(T) == 4 ? 7 : 15); }
    static T Read(const sky::Json& j, ReadContext&) {
        if (j.IsString()) return static_cast<T>(NonFiniteFromText(j.AsString()));
        if (!j.IsNumber()) throw DeserializeError("expected a number");
        return static_cast<T>(j.AsDouble());
    }
    static PlainValue ToPlain(T v) {
        return {PlainValue::Kind::Floating, 0, static_cast<double>(v), false, {}, typeid(void),
                sizeof(T) == 4 ? 7 : 15};
    }
};
template <> struct Codec<float> : FloatingCodec<float> {};
template <> struct Codec<double> : FloatingCodec<double> {};

template <> struct Codec<bool> {
    static std::string Name() { return "System.Boolean"; }
    static constexpr bool WritesObject = false;
    static sky::Json Write(bool v) { return sky::Json(v); }
    static bool Read(const sky::Json& j, ReadContext&) {
        if (!j.IsBool()) throw DeserializeError("expected a boolean");
        return j.AsBool();
    }
    static PlainValue ToPlain(bool v) { return {PlainValue::Kind::Boolean, 0, 0, v, {}, typeid(void)}; }
};

template <> struct Codec<std::string> {
    static std::string Name() { return "System.String"; }
    static constexpr bool WritesObject = false;
    static sky::Json Write(const std::string& v) { return sky::Json(v); }
    static std::string Read(const sky::Json& j, ReadContext&) {
        if (j.IsNull()) return {};
        if (!j.IsString()) throw DeserializeError("expected a string");
        return j.AsString();
    }
    static PlainValue ToPlain(const std::string& v) {
        return {PlainValue::Kind::Text, 0, 0, false, v, typeid(void)};
    }
};

template <DescribedEnum E> struct Codec<E> {
    using D = EnumDescription<E>;
    static const std::vector<std::pair<int64_t, std::string>>& Members() {
        static const auto members = [] {
            std::vector<std::pair<int64_t, std::string>> m;
            for (auto& [value, name] : sky::EnumMembers<E>::list)
                m.emplace_back(static_cast<int64_t>(value), std::string(name));
            return m;
        }();
        return members;
    }
    static constexpr bool IsFlags() {
        if constexpr (requires { D::Flags; }) return D::Flags;
        return false;
    }
    static std::string Name() { return D::Name; }
    static constexpr bool WritesObject = false;
    static sky::Json Write(E v) { return sky::Json(EnumText(static_cast<int64_t>(v), Members(), IsFlags())); }
    static E Read(const sky::Json& j, ReadContext&) {
        if (j.IsInt()) return static_cast<E>(j.AsInt());
        if (!j.IsString()) throw DeserializeError("expected an enumeration member");
        auto v = ParseEnumText(j.AsString(), Members(), IsFlags());
        if (!v) throw DeserializeError("'" + j.AsString() + "' is no member of " + Name());
        return static_cast<E>(*v);
    }
    static PlainValue ToPlain(E v) {
        auto n = static_cast<int64_t>(v);
        return {PlainValue::Kind::Enumeration, n, 0, false, EnumText(n, Members(), IsFlags()), typeid(E)};
    }
};

template <> struct Codec<std::any> {
    static std::string Name() { return "System.Object"; }
    static sky::Json Write(const std::any& v) { return WriteGeneral(v); }
    static std::any Read(const sky::Json& j, ReadContext& ctx) { return ReadGeneral(j, ctx); }
};

template <class X> struct Codec<std::vector<X>> {
    static std::string Name() { return Codec<X>::Name() + "[]"; }
    static constexpr bool WritesObject = false;
    static sky::Json Write(const std::vector<X>& v) {
        sky::Json::Array a;
        a.reserve(v.size());
        for (auto& e : v)
            a.push_back(Codec<X>::Write(e));
        return sky::Json(std::move(a));
    }
    static std::vector<X> Read(const sky::Json& j, ReadContext& ctx) {
        if (j.IsNull()) return {};
        if (!j.IsArray()) throw DeserializeError("expected an array");
        std::vector<X> out;
        out.reserve(j.AsArray().size());
        for (auto& e : j.AsArray())
            out.push_back(Codec<X>::Read(e, ctx));
        return out;
    }
};

template <> struct Codec<GeneralMap> {
    static std::string Name() {
        return "System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]";
    }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const GeneralMap& m);
    static GeneralMap Read(const sky::Json& j, ReadContext& ctx);
};

template <class T> class FieldList {
public:
    struct Field {
        std::string name;
        std::function<sky::Json(const T&)> write;
        std::function<void(T&, const sky::Json&, ReadContext&)> read;
    };
    template <class F> void Add(const char* name, F T::*member) {
        m_fields.push_back(
            {name, [member](const T& o) { return Codec<F>::Write(o.*member); },
             [member](T& o, const sky::Json& j, ReadContext& ctx) { o.*member = Codec<F>::Read(j, ctx); }});
    }
    const std::vector<Field>& fields() const { return m_fields; }

private:
    std::vector<Field> m_fields;
};

template <DescribedObject T> struct Codec<T> {
    static const FieldList<T>& Fields() {
        static const FieldList<T> list = [] {
            FieldList<T> l;
            ObjectDescription<T>::Fields(l);
            return l;
        }();
        return list;
    }
    static std::string Name() { return ObjectDescription<T>::Name; }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const T& v) {
        sky::Json j = sky::Json::MakeObject();
        for (auto& f : Fields().fields())
            j.Add(f.name, f.write(v));
        j.Add("$type", Name());
        return j;
    }
    static T Read(const sky::Json& j, ReadContext& ctx) {
        if (auto* ref = ResolveRef(j, ctx)) {
            if (auto* p = std::any_cast<T>(ref)) return *p;
            throw DeserializeError("a reference does not point at a " + Name());
        }
        if (!j.IsObject()) throw DeserializeError("expected an object of " + Name());
        const size_t copiedBefore = ctx.copied;
        if (auto* type = j.Find("$type"); type && !(type->IsString() && type->AsString() == Name()))
            throw DeserializeError("a " + Name() + " is tagged as another type");
        T out{};
        for (auto& f : Fields().fields())
            if (auto* member = j.Find(f.name)) f.read(out, *member, ctx);
        RememberId(j, out, ctx, copiedBefore);
        return out;
    }
};

template <class T> const TypeInfo& TypeOf() {
    static const TypeInfo& info = []() -> const TypeInfo& {
        TypeInfo t;
        t.name = Codec<T>::Name();
        t.type = typeid(T);
        t.writesObject = Codec<T>::WritesObject;
        t.write = [](const std::any& v) { return Codec<T>::Write(std::any_cast<const T&>(v)); };
        t.read = [](const sky::Json& j, ReadContext& ctx) { return std::any(Codec<T>::Read(j, ctx)); };
        if constexpr (requires(const T& v) { Codec<T>::ToPlain(v); })
            t.toPlain = [](const std::any& v) { return Codec<T>::ToPlain(std::any_cast<const T&>(v)); };
        return AddType(std::move(t));
    }();
    return info;
}

template <class T>
concept Convertible = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
    DescribedEnum<T>;

template <Convertible T> T ConvertPlain(const PlainValue& v) {
    if constexpr (std::is_same_v<T, bool>)
        return PlainToBoolean(v);
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(
            PlainToInteger(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(PlainToFloating(v));
    else if constexpr (std::is_same_v<T, std::string>)
        return PlainToText(v);
    else {
        if (v.kind != PlainValue::Kind::Enumeration || v.enumType != typeid(T))
            throw std::invalid_argument("not a member of " + Codec<T>::Name());
        return static_cast<T>(v.integer);
    }
}

void LogFailure(const std::string& what);

} // namespace serialization

template <class T> using FieldList = serialization::FieldList<T>;

class OrvaneSerializier {
public:
    // The compact tagged text of `value` (an empty std::any gives "null").
    template <class T> static std::string JSONSerialize(const T& value) {
        if constexpr (std::is_same_v<T, std::any>)
            return serialization::WriteGeneral(value).Dump();
        else {
            serialization::TypeOf<T>();
            return serialization::WriteGeneral(std::any(value)).Dump();
        }
    }
    static std::string JSONSerialize(const char* text) { return JSONSerialize(std::string(text)); }
    static std::string JSONSerialize(std::nullptr_t) { return "null"; }

    // The value the text's "$type" names, or an empty std::any for null and for values that cannot be built
    // (logged). Empty or malformed text throws sky::JsonError with the parser's message.
    static std::any JSONDeserialize(const std::string& text);

    // Reads the text as T; nothing for null, for a value of another type and for one that cannot be built
    // (logged). Empty or malformed text throws sky::JsonError.
    template <class T> static std::optional<T> JSONDeserialize(const std::string& text) {
        sky::Json j = sky::Json::Parse(text);
        if (j.IsNull()) return std::nullopt;
        try {
            serialization::ReadContext ctx(text.size());
            if (j.IsObject() && (j.Find("$type") || j.Find("$ref"))) {
                serialization::TypeOf<T>();
                std::any v = serialization::ReadGeneral(j, ctx);
                if (auto* p = std::any_cast<T>(&v)) return *p;
                if (!v.has_value()) return std::nullopt;
                serialization::LogFailure("a " + serialization::FindType(v.type())->name + " is no " +
                                          serialization::Codec<T>::Name());
                return std::nullopt;
            }
            return serialization::Codec<T>::Read(j, ctx);
        } catch (const std::exception& e) {
            serialization::LogFailure(e.what());
            return std::nullopt;
        }
    }

    // Makes a type known to "$type" texts before anything of it has been written or read by type.
    template <class T> static void RegisterType() { serialization::TypeOf<T>(); }
};
