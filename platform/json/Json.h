#pragma once
// JSON values for game code: parse text into a `Json` and write one back as compact text. Objects keep their
// members in insertion order; floating numbers remember how many significant digits they are written with.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sky {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Json {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;
    struct Float {
        double value = 0;
        int digits = 0; // significant digits when written; 0: the fewest that read back exactly
        bool operator==(const Float& o) const { return value == o.value; }
    };

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : m_value(b) {}
    Json(int v) : m_value(static_cast<int64_t>(v)) {}
    Json(int64_t v) : m_value(v) {}
    Json(double v, int digits = 0) : m_value(Float{v, digits}) {}
    Json(const char* s) : m_value(std::string(s)) {}
    Json(std::string s) : m_value(std::move(s)) {}
    Json(Array a) : m_value(std::move(a)) {}
    Json(Object o) : m_value(std::move(o)) {}
    static Json MakeObject() { return Json(Object{}); }
    static Json MakeArray() { return Json(Array{}); }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsInt() const { return kind() == Kind::Int; }
    bool IsFloat() const { return kind() == Kind::Float; }
    bool IsNumber() const { return IsInt() || IsFloat(); }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    // Typed access; throws JsonError when the kind differs.
    bool AsBool() const;
    int64_t AsInt() const;
    double AsDouble() const; // any number
    int floatDigits() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    // Object members: the first member of that name, or nullptr.
    const Json* Find(const std::string& name) const;
    // Appends a member (objects only; a null value becomes an object first).
    void Add(std::string name, Json value);
    void Push(Json value);

    // Compact text: no spaces, no line breaks.
    std::string Dump() const;
    // Throws JsonError with the parser's message; empty text gives "No input".
    static Json Parse(const std::string& text);

    // Invariant text of a floating number with at most `digits` significant digits (0: the fewest that
    // read back exactly); ".0" is appended when neither a point nor an exponent shows, so it reads back as
    // a floating number. Non-finite numbers are written as the strings "NaN", "Infinity", "-Infinity".
    static std::string FormatFloat(double value, int digits);

    bool operator==(const Json& other) const = default;

private:
    std::variant<std::monostate, bool, int64_t, Float, std::string, Array, Object> m_value;
};

} // namespace sky
