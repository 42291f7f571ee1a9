#pragma once
// Tagged JSON for any value: every value carries its type name ("$type"), a value that is not itself a JSON
// object sits in "$content". Types are found through a registry instead of run-time type lookup: only a
// registered type is ever built from a "$type" text.
//
// Two ways of reading:
// - lenient (JSONDeserialize, for profile values): a value that can't be built is logged and read as
//   nothing, and a "$ref" stands for a copy of the value its "$id" named;
// - strict (JSONDeserializeShared, for authored assets): the first fault fails the whole read with its
//   source, its place in the text and its reason (an unknown "$type", a "$ref" to no earlier "$id", a
//   value of the wrong kind), and objects of shared classes keep their identity: a "$ref" is the very
//   object its "$id" named, so graphs with cycles read back as graphs. JSONSerializeShared writes them.
//
// Enumerations list their members with sky::EnumMembers and give their full type name (and whether they
// are a flag set) with a specialization; classes describe their serialized fields:
//   template <> struct EnumDescription<Color> { static constexpr const char* Name = "Game.Color"; };
//   template <> struct ObjectDescription<LevelInfo> {
//       static constexpr const char* Name = "LevelInfo";
//       static void Fields(FieldList<LevelInfo>& f) { f.Add("_starsCount", &LevelInfo::_starsCount); }
//   };

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/json/Json.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

template <class E> struct EnumDescription {};
template <class T> struct ObjectDescription {};
// A class whose objects are shared by reference in strict reads and shared writes: fields hold pointers to
// it, and a field may hold any registered class derived from it. The description names the class, its
// direct base among shared classes (void for a root) and its own fields (the base's come first):
//   template <> struct SharedDescription<Task> {
//       static constexpr const char* Name = "Game.Task";
//       using Base = void;
//       template <class X> static void Fields(FieldList<X>& f) { f.Add("Next", &Task::Next); }
//   };
template <class T> struct SharedDescription {};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && sky::HasEnumMembers<E>::value && requires {
    EnumDescription<E>::Name;
};
template <class T>
concept DescribedObject = std::is_class_v<T> && requires {
    ObjectDescription<T>::Name;
};
template <class T>
concept SharedClass = std::is_class_v<T> && requires {
    SharedDescription<T>::Name;
    typename SharedDescription<T>::Base;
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

enum class ReadMode {
    Lenient, // profile values: what can't be built reads as nothing, with a log line
    Strict,  // authored assets: the first fault fails the whole read; shared objects keep their identity
};

// The objects of a strict read (or of a graph built to be written), owned together: a graph may have
// cycles, so its objects point at each other plainly and live exactly as long as their owner.
class SharedObjects {
public:
    template <class T, class... Args> T* Make(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        m_objects.push_back(std::move(object));
        return raw;
    }
    size_t Count() const { return m_objects.size(); }

private:
    std::vector<std::shared_ptr<void>> m_objects;
};

// A value read strictly with the objects it points at.
template <class T> struct ObjectGraph {
    T value{};
    std::shared_ptr<SharedObjects> objects = std::make_shared<SharedObjects>();
};

// Where a strict read stands: a member name, or an element index when `name` is null.
struct PathStep {
    const std::string* name = nullptr;
    size_t index = 0;
};

// A "$ref" to a value copies it, so a few bytes of text can stand for a huge value; every copy is weighed
// against a budget of a fixed multiple of the text's size.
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

    ReadMode mode = ReadMode::Lenient;
    // Strict reads only: where shared objects are made, and the ones tagged "$id" so far.
    SharedObjects* objects = nullptr;
    struct SharedId {
        std::string id;
        void* object = nullptr; // the most derived object
        std::type_index type = typeid(void);
    };
    std::vector<SharedId> sharedIds;
    // The member and element steps down to the value being read. A step is taken off once its value is
    // read, so after a fault the path still leads to it.
    std::vector<PathStep> path;

    ReadContext() = default;
    explicit ReadContext(size_t textSize, ReadMode readMode = ReadMode::Lenient)
        : budget(std::max(kMinBudget, textSize * kGrowthFactor)), mode(readMode) {}

    // "[2].TasksList[0].NextTask"; "the root" for an empty path.
    std::string PathText() const;
};

// Objects already written by a shared write, by their most derived address, with their "$id".
struct WriteContext {
    std::unordered_map<const void*, int> ids;
    int next = 1;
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

// A value written by a shared write: with the context where the kind's codec takes one, else as in the
// tagged form.
template <class F> sky::Json WriteShared(const F& v, WriteContext& w) {
    if constexpr (requires { Codec<F>::Write(v, w); })
        return Codec<F>::Write(v, w);
    else
        return Codec<F>::Write(v);
}

template <class X> struct Codec<std::vector<X>> {
    static std::string Name() { return Codec<X>::Name() + "[]"; }
    static constexpr bool WritesObject = false;
    static sky::Json Write(const std::vector<X>& v) requires requires(const X& e) { Codec<X>::Write(e); }
    {
        sky::Json::Array a;
        a.reserve(v.size());
        for (auto& e : v)
            a.push_back(Codec<X>::Write(e));
        return sky::Json(std::move(a));
    }
    static sky::Json Write(const std::vector<X>& v, WriteContext& w) {
        sky::Json::Array a;
        a.reserve(v.size());
        for (auto& e : v)
            a.push_back(WriteShared(e, w));
        return sky::Json(std::move(a));
    }
    static std::vector<X> Read(const sky::Json& j, ReadContext& ctx) {
        if (j.IsNull()) return {};
        if (!j.IsArray()) throw DeserializeError("expected an array");
        std::vector<X> out;
        out.reserve(j.AsArray().size());
        for (auto& e : j.AsArray()) {
            ctx.path.push_back({nullptr, out.size()});
            out.push_back(Codec<X>::Read(e, ctx));
            ctx.path.pop_back();
        }
        return out;
    }
};

// Vectors and rotations as objects of their members.
template <> struct Codec<sky::Vector3> {
    static std::string Name() { return "Vector3"; }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const sky::Vector3& v);
    static sky::Json Write(const sky::Vector3& v, WriteContext&) { return Members(v); }
    static sky::Vector3 Read(const sky::Json& j, ReadContext& ctx);
    static sky::Json Members(const sky::Vector3& v);
};
template <> struct Codec<sky::Quaternion> {
    static std::string Name() { return "Quaternion"; }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const sky::Quaternion& q);
    static sky::Json Write(const sky::Quaternion& q, WriteContext&) { return Members(q); }
    static sky::Quaternion Read(const sky::Json& j, ReadContext& ctx);
    static sky::Json Members(const sky::Quaternion& q);
};

template <> struct Codec<GeneralMap> {
    static std::string Name() {
        return "System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]";
    }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const GeneralMap& m);
    static GeneralMap Read(const sky::Json& j, ReadContext& ctx);
};

// A map from text to values of one kind, in insertion order, written as a JSON object of its entries.
template <class V> struct TextDictionary {
    std::vector<std::pair<std::string, V>> entries;

    const V* Find(const std::string& key) const {
        for (auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    void Set(const std::string& key, V value) {
        for (auto& [k, v] : entries)
            if (k == key) {
                v = std::move(value);
                return;
            }
        entries.emplace_back(key, std::move(value));
    }
    bool operator==(const TextDictionary&) const = default;
};

template <class V> struct Codec<TextDictionary<V>> {
    static std::string Name() {
        return "System.Collections.Generic.Dictionary`2[[System.String],[" + Codec<V>::Name() + "]]";
    }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const TextDictionary<V>& d) {
        sky::Json j = sky::Json::MakeObject();
        for (auto& [k, v] : d.entries)
            j.Add(k, Codec<V>::Write(v));
        j.Add("$type", Name());
        return j;
    }
    static TextDictionary<V> Read(const sky::Json& j, ReadContext& ctx) {
        if (j.IsNull()) return {};
        if (!j.IsObject()) throw DeserializeError("expected an object of " + Name());
        TextDictionary<V> d;
        for (auto& [k, v] : j.AsObject())
            if (k != "$type" && k != "$id" && !d.Find(k)) d.entries.emplace_back(k, Codec<V>::Read(v, ctx));
        return d;
    }
};

template <class T> class FieldList {
public:
    struct Field {
        std::string name;
        std::function<sky::Json(const T&)> write; // the tagged form; empty for fields of shared objects
        std::function<sky::Json(const T&, WriteContext&)> writeShared;
        std::function<void(T&, const sky::Json&, ReadContext&)> read;
    };
    // A member of T or of one of its bases.
    template <class F, class B>
    requires std::is_base_of_v<B, T>
    void Add(const char* name, F B::*member) {
        Field f;
        f.name = name;
        if constexpr (requires(const F& v) { Codec<F>::Write(v); })
            f.write = [member](const T& o) { return Codec<F>::Write(o.*member); };
        f.writeShared = [member](const T& o, WriteContext& w) { return WriteShared<F>(o.*member, w); };
        f.read = [member](T& o, const sky::Json& j, ReadContext& ctx) { o.*member = Codec<F>::Read(j, ctx); };
        m_fields.push_back(std::move(f));
    }
    // A member the text always holds as null and whose value is never read.
    void AddNull(const char* name) {
        m_fields.push_back({name, [](const T&) { return sky::Json(); },
                            [](const T&, WriteContext&) { return sky::Json(); },
                            [](T&, const sky::Json&, ReadContext&) {}});
    }
    const std::vector<Field>& fields() const { return m_fields; }
    const Field* Find(const std::string& name) const {
        for (auto& f : m_fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    void Read(T& o, const Field& f, const sky::Json& j, ReadContext& ctx) const {
        ctx.path.push_back({&f.name, 0});
        f.read(o, j, ctx);
        ctx.path.pop_back();
    }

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
    // In a shared write a record is of its field's declared class, so it carries no tag.
    static sky::Json Write(const T& v, WriteContext& w) {
        sky::Json j = sky::Json::MakeObject();
        for (auto& f : Fields().fields())
            j.Add(f.name, f.writeShared(v, w));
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
            if (auto* member = j.Find(f.name)) Fields().Read(out, f, *member, ctx);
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

// Names of every registered shared class, so a strict read tells a class it doesn't know from one that is
// no kind of the declared class.
bool IsSharedName(const std::string& name);
void AddSharedName(const std::string& name);
// Remembers a shared object tagged "$id" (strict reads: a second "$id" of the same text is a fault).
void RememberSharedId(const sky::Json& idMember, void* object, std::type_index type, ReadContext& ctx);
// The shared object a "$ref" names; throws when no earlier "$id" names it.
const ReadContext::SharedId& ResolveSharedRef(const sky::Json& refMember, ReadContext& ctx);

// The registered classes a field declared as D may hold: D itself and every registered class derived from
// it, each with the operations that make, read and write it through a D pointer.
template <class D> struct SharedKinds {
    struct Kind {
        std::string name;
        std::type_index type = typeid(void);
        D* (*make)(SharedObjects&) = nullptr;
        void* (*mostDerived)(D*) = nullptr;
        D* (*fromMostDerived)(void*) = nullptr;
        void (*readMembers)(D*, const sky::Json&, ReadContext&) = nullptr;
        void (*writeMembers)(const D*, sky::Json&, WriteContext&) = nullptr;
    };
    static std::vector<Kind>& List() {
        static std::vector<Kind> kinds;
        return kinds;
    }
    static const Kind* ByName(const std::string& name) {
        for (auto& k : List())
            if (k.name == name) return &k;
        return nullptr;
    }
    static const Kind* ByType(std::type_index type) {
        for (auto& k : List())
            if (k.type == type) return &k;
        return nullptr;
    }
};

// The fields of shared class T as members of X (T or a class derived from it), the bases' first.
template <class T, class X> void AddSharedFields(FieldList<X>& f) {
    using Base = typename SharedDescription<T>::Base;
    if constexpr (!std::is_void_v<Base>) AddSharedFields<Base, X>(f);
    SharedDescription<T>::template Fields<X>(f);
}

template <SharedClass T> const FieldList<T>& SharedFields() {
    static const FieldList<T> list = [] {
        FieldList<T> l;
        AddSharedFields<T, T>(l);
        return l;
    }();
    return list;
}

// Makes class X known to fields declared as D (X itself or one of its shared bases), then to D's base.
template <class X, class D> void AddSharedKind() {
    using K = typename SharedKinds<D>::Kind;
    if (!SharedKinds<D>::ByType(typeid(X))) {
        K k;
        k.name = SharedDescription<X>::Name;
        k.type = typeid(X);
        k.make = [](SharedObjects& objects) -> D* { return objects.Make<X>(); };
        k.mostDerived = [](D* d) -> void* { return static_cast<X*>(d); };
        k.fromMostDerived = [](void* p) -> D* { return static_cast<X*>(p); };
        k.readMembers = [](D* d, const sky::Json& j, ReadContext& ctx) {
            X& o = *static_cast<X*>(d);
            const FieldList<X>& fields = SharedFields<X>();
            // In the text's order, so every "$id" is met before the "$ref"s that follow it.
            for (auto& [name, member] : j.AsObject())
                if (auto* f = fields.Find(name)) fields.Read(o, *f, member, ctx);
        };
        k.writeMembers = [](const D* d, sky::Json& j, WriteContext& w) {
            const X& o = *static_cast<const X*>(d);
            for (auto& f : SharedFields<X>().fields())
                j.Add(f.name, f.writeShared(o, w));
        };
        SharedKinds<D>::List().push_back(std::move(k));
    }
    using Base = typename SharedDescription<D>::Base;
    if constexpr (!std::is_void_v<Base>) AddSharedKind<X, Base>();
}

template <SharedClass T> void RegisterShared() {
    AddSharedName(SharedDescription<T>::Name);
    AddSharedKind<T, T>();
}

template <SharedClass T> struct Codec<T*> {
    static std::string Name() { return SharedDescription<T>::Name; }
    static constexpr bool WritesObject = true;

    static sky::Json Write(T* const& v, WriteContext& w) {
        if (!v) return sky::Json();
        const void* identity = Identity(v);
        if (auto known = w.ids.find(identity); known != w.ids.end()) {
            sky::Json ref = sky::Json::MakeObject();
            ref.Add("$ref", std::to_string(known->second));
            return ref;
        }
        const auto* kind = SharedKinds<T>::ByType(typeid(*v));
        if (!kind)
            throw std::logic_error("OrvaneSerializier: " + std::string(typeid(*v).name()) +
                                   " is no registered kind of " + Name());
        const int id = w.next++;
        w.ids.emplace(identity, id);
        sky::Json j = sky::Json::MakeObject();
        j.Add("$id", std::to_string(id));
        if (kind->type != typeid(T)) j.Add("$type", kind->name);
        kind->writeMembers(v, j, w);
        return j;
    }

    static T* Read(const sky::Json& j, ReadContext& ctx) {
        if (ctx.mode != ReadMode::Strict || !ctx.objects)
            throw DeserializeError("a " + Name() + " is read only by a strict read");
        if (j.IsNull()) return nullptr;
        if (!j.IsObject()) throw DeserializeError("expected an object of " + Name());
        if (const sky::Json* ref = j.Find("$ref")) {
            const ReadContext::SharedId& shared = ResolveSharedRef(*ref, ctx);
            const auto* kind = SharedKinds<T>::ByType(shared.type);
            if (!kind) throw DeserializeError("the \"$ref\" \"" + shared.id + "\" is no " + Name());
            return kind->fromMostDerived(shared.object);
        }
        const auto* kind = SharedKinds<T>::ByType(typeid(T));
        if (const sky::Json* type = j.Find("$type")) {
            if (!type->IsString()) throw DeserializeError("\"$type\" is not a string");
            kind = SharedKinds<T>::ByName(type->AsString());
            if (!kind) {
                if (IsSharedName(type->AsString()) || FindType(type->AsString()))
                    throw DeserializeError("a " + type->AsString() + " is no " + Name());
                throw DeserializeError("unknown type '" + type->AsString() + "'");
            }
        }
        if (!kind) throw DeserializeError("a " + Name() + " without \"$type\"");
        T* object = kind->make(*ctx.objects);
        // Known before its members are read, so they may point back at it.
        if (const sky::Json* id = j.Find("$id"))
            RememberSharedId(*id, kind->mostDerived(object), kind->type, ctx);
        kind->readMembers(object, j, ctx);
        return object;
    }

private:
    static const void* Identity(const T* v) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(v);
        else
            return v;
    }
};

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

    // Reads the text strictly as T. Shared objects are made once each, in `result.objects`; a "$ref" is the
    // object its "$id" named. Throws serialization::DeserializeError "SOURCE: REASON" for text that is no
    // JSON, and "SOURCE: at PATH: REASON" for the first value that can't be built.
    template <class T>
    static serialization::ObjectGraph<T> JSONDeserializeShared(const std::string& text,
                                                               const std::string& source) {
        serialization::ObjectGraph<T> result;
        sky::Json j;
        try {
            j = sky::Json::Parse(text);
        } catch (const sky::JsonError& e) {
            throw serialization::DeserializeError(source + ": " + e.what());
        }
        serialization::ReadContext ctx(text.size(), serialization::ReadMode::Strict);
        ctx.objects = result.objects.get();
        try {
            result.value = serialization::Codec<T>::Read(j, ctx);
        } catch (const std::exception& e) {
            throw serialization::DeserializeError(source + ": at " + ctx.PathText() + ": " + e.what());
        }
        return result;
    }

    // The compact text of `value` with shared objects written once, tagged "$id", and as {"$ref": id}
    // wherever they occur again; "$type" only where an object's class is not its field's declared class.
    template <class T> static std::string JSONSerializeShared(const T& value) {
        serialization::WriteContext w;
        return serialization::WriteShared(value, w).Dump();
    }
    // Makes a shared class known to strict reads of fields of its bases' types.
    template <class T> static void RegisterShared() { serialization::RegisterShared<T>(); }
};
