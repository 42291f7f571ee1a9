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

class BoolParam final : public Param {
public:
    bool value = false;
    BoolParam() = default;
    explicit BoolParam(bool v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Bool; }
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override;
};

class RangeParam final : public Param {
public:
    float value = 0.0f, min = 0.0f, max = 0.0f;
    RangeParam() = default;
    RangeParam(float v, float lo, float hi) : value(v), min(lo), max(hi) {}
    ConfigValue Type() const override { return ConfigValue::Range; }
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override;
};

class Vector3Param final : public Param {
public:
    sky::Vector3 value{0.0f};
    Vector3Param() = default;
    explicit Vector3Param(const sky::Vector3& v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Vector3; }
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override;
};

class Vector2Param final : public Param {
public:
    sky::Vector2 value{0.0f};
    Vector2Param() = default;
    explicit Vector2Param(const sky::Vector2& v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Vector2; }
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override;
};

class StringParam final : public Param {
public:
    std::string value;
    StringParam() = default;
    explicit StringParam(std::string v) : value(std::move(v)) {}
    ConfigValue Type() const override { return ConfigValue::String; }
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override;
};

// One of a list of options; `value` holds the options, `index` the chosen one.
class SelectionParam final : public Param {
public:
    int index = 0;
    std::vector<std::string> value;
    SelectionParam() = default;
    SelectionParam(int i, std::vector<std::string> options) : index(i), value(std::move(options)) {}
    ConfigValue Type() const override { return ConfigValue::Selection; }
    ParamArray Serialize() const override;
    bool Deserialize(const ParamArray& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    // Copies the index only: the options belong to the parameter.
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override;
    // Index of the first option equal to `val`, or −1.
    int Find(const std::string& val) const;
    // The chosen option, or an empty text when the index names none.
    std::string Selected() const;
};

// The usual conversions of tuning-text elements; false when the element does not read as that kind.
namespace ParamItems {
bool ToFloat(const ParamItem& item, float& out);
bool ToBool(const ParamItem& item, bool& out);
bool ToInt(const ParamItem& item, int& out);
bool ToText(const ParamItem& item, std::string& out);
} // namespace ParamItems
