/*
 * Converts between JSON text and Json values. Parse rejects blank or too deeply nested text, lets
 * the nlohmann ordered parser read the rest and copies its tree into Json, rethrowing parser
 * errors as JsonError. Dump walks the tree in member order, leaving string escaping to the library
 * and floating numbers to FormatFloat. Accessors such as AsInt check the stored kind and throw on
 * another; Add and Push turn a null value into a container first.
 */
#include "platform/json/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace sky {

namespace {

using Ordered = nlohmann::ordered_json;

// Deeper nesting than this is refused before parsing, so hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 256;

// Doesn't check that brackets match, which is left to the parser. 256 open levels pass and the
// 257th is refused.
bool TooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so in "a\"[" the inner quote doesn't end the string and
            // the bracket isn't counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

Json FromOrdered(const Ordered& j) {
    switch (j.type()) {
    case Ordered::value_t::null:
        return Json();
    case Ordered::value_t::boolean:
        return Json(j.get<bool>());
    case Ordered::value_t::number_integer:
        return Json(j.get<int64_t>());
    // The parser delivers non-negative integers as unsigned, so 5 lands here and becomes an Int.
    // Values above INT64_MAX, such as 9223372036854775808, become a Float and can lose low digits.
    case Ordered::value_t::number_unsigned: {
        auto u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT64_MAX)) return Json(static_cast<int64_t>(u));
        return Json(static_cast<double>(u));
    }
    // The digit count stays 0, so 1.50 is written back as 1.5.
    case Ordered::value_t::number_float:
        return Json(j.get<double>());
    case Ordered::value_t::string:
        return Json(j.get<std::string>());
    case Ordered::value_t::array: {
        Json::Array a;
        a.reserve(j.size());
        for (auto& e : j)
            a.push_back(FromOrdered(e));
        return Json(std::move(a));
    }
    case Ordered::value_t::object: {
        Json::Object o;
        o.reserve(j.size());
        for (auto& [k, v] : j.items())
            o.emplace_back(k, FromOrdered(v));
        return Json(std::move(o));
    }
    default:
        throw JsonError("Unsupported JSON value");
    }
}

// Invalid UTF-8 is replaced with U+FFFD instead of making dump throw; valid non-ASCII text stays
// unescaped.
void WriteString(std::string& out, const std::string& s) {
    out += Ordered(s).dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

void Write(std::string& out, const Json& j) {
    switch (j.kind()) {
    case Json::Kind::Null:
        out += "null";
        break;
    case Json::Kind::Bool:
        out += j.AsBool() ? "true" : "false";
        break;
    case Json::Kind::Int:
        out += std::to_string(j.AsInt());
        break;
    case Json::Kind::Float:
        out += Json::FormatFloat(j.AsDouble(), j.floatDigits());
        break;
    case Json::Kind::String:
        WriteString(out, j.AsString());
        break;
    case Json::Kind::Array: {
        out += '[';
        bool first = true;
        for (auto& e : j.AsArray()) {
            if (!first) out += ',';
            first = false;
            Write(out, e);
        }
        out += ']';
        break;
    }
    case Json::Kind::Object: {
        out += '{';
        bool first = true;
        for (auto& [k, v] : j.AsObject()) {
            if (!first) out += ',';
            first = false;
            WriteString(out, k);
            out += ':';
            Write(out, v);
        }
        out += '}';
        break;
    }
    }
}

// Being noreturn lets the accessors end with this call without returning a value.
[[noreturn]] void WrongKind(const char* wanted) {
    throw JsonError(std::string("JSON value is not ") + wanted);
}

} // namespace

bool Json::AsBool() const {
    if (auto* b = std::get_if<bool>(&m_value)) return *b;
    WrongKind("a boolean");
}

// Other kinds give 0 instead of throwing.
int Json::floatDigits() const {
    if (auto* f = std::get_if<Float>(&m_value)) return f->digits;
    return 0;
}

// A Float is refused even when it is whole, such as 2.0, while AsDouble accepts both number kinds.
int64_t Json::AsInt() const {
    if (auto* i = std::get_if<int64_t>(&m_value)) return *i;
    WrongKind("an integer");
}

double Json::AsDouble() const {
    if (auto* f = std::get_if<Float>(&m_value)) return f->value;
    if (auto* i = std::get_if<int64_t>(&m_value)) return static_cast<double>(*i);
    WrongKind("a number");
}

const std::string& Json::AsString() const {
    if (auto* s = std::get_if<std::string>(&m_value)) return *s;
    WrongKind("a string");
}

const Json::Array& Json::AsArray() const {
    if (auto* a = std::get_if<Array>(&m_value)) return *a;
    WrongKind("an array");
}

Json::Array& Json::AsArray() {
    if (auto* a = std::get_if<Array>(&m_value)) return *a;
    WrongKind("an array");
}

const Json::Object& Json::AsObject() const {
    if (auto* o = std::get_if<Object>(&m_value)) return *o;
    WrongKind("an object");
}

Json::Object& Json::AsObject() {
    if (auto* o = std::get_if<Object>(&m_value)) return *o;
    WrongKind("an object");
}

// Searches linearly and also gives nullptr when the value is not an object. The pointer leads into
// the member vector, so a later Add can invalidate it.
const Json* Json::Find(const std::string& name) const {
    if (auto* o = std::get_if<Object>(&m_value))
        for (auto& [k, v] : *o)
            if (k == name) return &v;
    return nullptr;
}

// Doesn't look for an existing name: a duplicate is appended, and Find keeps returning the first.
void Json::Add(std::string name, Json value) {
    if (IsNull()) m_value = Object{};
    AsObject().emplace_back(std::move(name), std::move(value));
}

void Json::Push(Json value) {
    if (IsNull()) m_value = Array{};
    AsArray().push_back(std::move(value));
}

std::string Json::Dump() const {
    std::string out;
    Write(out, *this);
    return out;
}

Json Json::Parse(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw JsonError("No input");
    if (TooDeep(text)) throw JsonError("JSON nesting is too deep");
    try {
        return FromOrdered(Ordered::parse(text));
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what());
    }
}

std::string Json::FormatFloat(double value, int digits) {
    // The quotes are part of the result, so these values read back as strings.
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    // to_chars is locale-free: the point is always a point.
    auto format = [&](int precision) {
        char buf[48];
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
        return std::string(buf, r.ptr);
    };
    std::string s;
    // A count outside 1 to 17 starts the search for a short exact form. 0.1 already reads back at
    // 15 digits; 0.1 + 0.2 fails at 15 and 16 and gets 17, which is enough for any double and so
    // isn't tested.
    if (digits <= 0 || digits > 17) {
        for (digits = 15; digits < 17; ++digits) {
            s = format(digits);
            double back = 0;
            std::from_chars(s.data(), s.data() + s.size(), back);
            if (back == value) break;
        }
    }
    // A small explicit count can force an exponent: 1234.5 with 3 digits gives 1.23e+03, then
    // 1.23E+03 below.
    s = format(digits);
    for (auto& c : s)
        if (c == 'e') c = 'E';
    // 3.0 is formatted as 3 and becomes 3.0 here, while 1E+20 stays as it is.
    if (s.find_first_of(".E") == std::string::npos) s += ".0";
    return s;
}

} // namespace sky
