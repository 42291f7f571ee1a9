#pragma once
// The parameters of a camera configuration: six kinds, each able to blend, copy and turn itself into the
// array that the tuning text holds (element 0 is the kind name).

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

enum class ConfigValue { Bool = 0, Range = 1, Vector3 = 2, Vector2 = 3, String = 4, Selection = 5 };

template <> struct sky::EnumMembers<ConfigValue> {
    static constexpr std::pair<ConfigValue, std::string_view> list[] = {
        {ConfigValue::Bool, "Bool"},       {ConfigValue::Range, "Range"},
        {ConfigValue::Vector3, "Vector3"}, {ConfigValue::Vector2, "Vector2"},
        {ConfigValue::String, "String"},   {ConfigValue::Selection, "Selection"},
    };
};

// One element of a parameter array as the tuning text carries it.
using ParamItem = std::variant<bool, int32_t, int64_t, float, double, std::string>;
using ParamArray = std::vector<ParamItem>;

class Param {
public:
    virtual ~Param() = default;
    virtual ConfigValue Type() const = 0;
    virtual ParamArray Serialize() const = 0;
    // False when the array does not fit this kind (wrong kind name, too few or unreadable elements); the
    // parameter is then left as it was.
    virtual bool Deserialize(const ParamArray& array) = 0;
    // Blends from p0 to p1 at t; parameters of another kind are ignored.
    virtual void Interpolate(const Param& p0, const Param& p1, float t) = 0;
    virtual void Set(const Param& p) = 0;
    virtual std::unique_ptr<Param> Clone() const = 0;

    // A fresh parameter of the given kind with its empty value.
    static std::unique_ptr<Param> Make(ConfigValue kind);
};

// The kind tag, copying from a parameter of the same kind, and cloning, shared by the six kinds. Kinds that
// do not blend take the target's value at once.
template <class Self, ConfigValue Kind> class ParamOfKind : public Param {
public:
    ConfigValue Type() const override { return Kind; }
    void Interpolate(const Param&, const Param& p1, float) override { Set(p1); }
    void Set(const Param& p) override {
        if (auto* other = dynamic_cast<const Self*>(&p)) static_cast<Self*>(this)->CopyFrom(*other);
    }
    std::unique_ptr<Param> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

class BoolParam final : public ParamOfKind<BoolParam, ConfigValue::Bool> {
public:
    bool value = false;
    BoolParam() = default;
    explicit BoolParam(bool v) : value(v) {}
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void CopyFrom(const BoolParam& p) { value = p.value; }
};

class RangeParam final : public ParamOfKind<RangeParam, ConfigValue::Range> {
public:
    float value = 0.0f, min = 0.0f, max = 0.0f;
    RangeParam() = default;
    RangeParam(float v, float lo, float hi) : value(v), min(lo), max(hi) {}
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void CopyFrom(const RangeParam& p) { *this = p; }
};

class Vector3Param final : public ParamOfKind<Vector3Param, ConfigValue::Vector3> {
public:
    sky::Vector3 value{0.0f};
    Vector3Param() = default;
    explicit Vector3Param(const sky::Vector3& v) : value(v) {}
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void CopyFrom(const Vector3Param& p) { value = p.value; }
};

class Vector2Param final : public ParamOfKind<Vector2Param, ConfigValue::Vector2> {
public:
    sky::Vector2 value{0.0f};
    Vector2Param() = default;
    explicit Vector2Param(const sky::Vector2& v) : value(v) {}
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void CopyFrom(const Vector2Param& p) { value = p.value; }
};

class StringParam final : public ParamOfKind<StringParam, ConfigValue::String> {
public:
    std::string value;
    StringParam() = default;
    explicit StringParam(std::string v) : value(std::move(v)) {}
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void CopyFrom(const StringParam& p) { value = p.value; }
};

// One of a list of options; `value` holds the options, `index` the chosen one. Setting copies the index
// only: the options belong to the parameter.
class SelectionParam final : public ParamOfKind<SelectionParam, ConfigValue::Selection> {
public:
    int index = 0;
    std::vector<std::string> value;
    SelectionParam() = default;
    SelectionParam(int i, std::vector<std::string> options) : index(i), value(std::move(options)) {}
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void CopyFrom(const SelectionParam& p) { index = p.index; }
    // Index of the first option equal to `val`, or −1.
    int Find(const std::string& val) const;
    // The chosen option, or an empty text when the index names none.
    const std::string& Selected() const;
};

// The usual conversions of tuning-text elements; false when the element does not read as that kind.
namespace ParamItems {
bool ToFloat(const ParamItem& item, float& out);
bool ToBool(const ParamItem& item, bool& out);
bool ToInt(const ParamItem& item, int& out);
bool ToText(const ParamItem& item, std::string& out);
} // namespace ParamItems
