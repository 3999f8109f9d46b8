/*
 * Answers reads of a value tree without failing. The scalar conversions switch on type(), the
 * index of the variant's current alternative, and take that alternative out with std::get, so Type
 * and the variant must list their members in the same order. Text goes through parseNumber(), and
 * reals through saturateToInt64() before they become integers. Lookups that find nothing return
 * references to shared constants, so chained reads need no checks.
 */
#include "engine/services/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {

const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}

const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}

// The result views the caller's characters and must not outlive them. The fixed list of blanks
// keeps it independent of the locale.
std::string_view trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole-string number: an integer, or failing that a real. Leading '+' allowed.
struct ParsedNumber {
    bool ok = false;
    bool isInteger = false;
    std::int64_t integer = 0;
    double real = 0;
};

ParsedNumber parseNumber(std::string_view text) {
    ParsedNumber out;
    std::string_view s = trim(text);
    if (!s.empty() && s.front() == '+') {
        // from_chars takes no leading '+', so it is removed here. A second sign is refused, or
        // "+-5" would read as -5.
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return out;
    }
    if (s.empty()) return out;
    const char* end = s.data() + s.size();
    std::int64_t i = 0;
    auto ri = std::from_chars(s.data(), end, i);
    // The whole text has to be used up: "12abc" stops at 'a' in both attempts and stays not ok,
    // while "1.5" stops at '.' here and is read as a real below.
    if (ri.ec == std::errc() && ri.ptr == end) {
        out.ok = out.isInteger = true;
        out.integer = i;
        return out;
    }
    // Integers beyond 64 bits and all other numbers go through a double; text a double cannot
    // hold (e.g. "1e999") is not taken as a number.
    double d = 0;
    // This call also accepts "inf" and "nan", so callers have to expect a real that is not finite.
    auto rd = std::from_chars(s.data(), end, d);
    if (rd.ec == std::errc() && rd.ptr == end) {
        out.ok = true;
        out.real = d;
    }
    return out;
}

std::int64_t saturateToInt64(double d) {
    if (std::isnan(d)) return 0;
    constexpr double lo = -9223372036854775808.0; // -2^63, exact
    constexpr double hi = 9223372036854775808.0;  // 2^63, exact
    // A cast outside the range is undefined, so both ends are settled first. INT64_MAX has no
    // exact double and 2^63 is already too large, hence >=. In between the cast drops the
    // fraction: 2.9 gives 2 and -2.9 gives -2.
    if (d <= lo) return std::numeric_limits<std::int64_t>::min();
    if (d >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(d);
}

} // namespace

Value::Value(ValueVector v) : data_(Box<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : data_(Box<ValueMap>(std::move(v))) {}

// A moved-from Box stays in the variant with a null pointer, which get() would dereference.
// Setting the source to monostate makes it a proper null value.
Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) {
    other.data_ = std::monostate{};
}

Value& Value::operator=(Value&& other) noexcept {
    // Without this test a self-move would end by clearing the value.
    if (this != &other) {
        data_ = std::move(other.data_);
        other.data_ = std::monostate{};
    }
    return *this;
}

const Value& Value::null() {
    static const Value v;
    return v;
}

std::int64_t Value::asInt64() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(data_) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(data_);
    case Type::Real:
        return saturateToInt64(std::get<double>(data_));
    case Type::String: {
        ParsedNumber n = parseNumber(std::get<std::string>(data_));
        if (!n.ok) return 0;
        return n.isInteger ? n.integer : saturateToInt64(n.real);
    }
    default:
        return 0;
    }
}

int Value::asInt() const {
    std::int64_t v = asInt64();
    // A second clamp after the one to 64 bits: the text "3000000000" fits an int64 and ends as
    // 2147483647 where int has 32 bits.
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Integer:
        return static_cast<double>(std::get<std::int64_t>(data_));
    case Type::Real:
        return std::get<double>(data_);
    case Type::String: {
        ParsedNumber n = parseNumber(std::get<std::string>(data_));
        if (!n.ok) return 0;
        return n.isInteger ? static_cast<double>(n.integer) : n.real;
    }
    default:
        return 0;
    }
}

bool Value::asBool() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(data_);
    case Type::Integer:
        return std::get<std::int64_t>(data_) != 0;
    case Type::Real: {
        double d = std::get<double>(data_);
        return d != 0 && !std::isnan(d);
    }
    case Type::String: {
        const std::string& s = std::get<std::string>(data_);
        // Only this spelling counts; "TRUE" is no number either and gives false.
        if (trim(s) == "true") return true;
        ParsedNumber n = parseNumber(s);
        if (!n.ok) return false;
        return n.isInteger ? n.integer != 0 : (n.real != 0 && !std::isnan(n.real));
    }
    default:
        return false;
    }
}

std::string Value::asString() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(data_) ? "true" : "false";
    case Type::Integer:
        return std::to_string(std::get<std::int64_t>(data_));
    case Type::Real: {
        char buf[64];
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double, which fits the buffer. 2.0 becomes "2", so its text parses as an integer.
        auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(data_));
        return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
    }
    case Type::String:
        return std::get<std::string>(data_);
    default:
        return {};
    }
}

const ValueMap& Value::asMap() const {
    if (auto* m = std::get_if<Box<ValueMap>>(&data_)) return m->get();
    return emptyMap();
}

const ValueVector& Value::asArray() const {
    if (auto* v = std::get_if<Box<ValueVector>>(&data_)) return v->get();
    return emptyVector();
}

std::size_t Value::size() const {
    if (isMap()) return asMap().size();
    if (isArray()) return asArray().size();
    return 0;
}

bool Value::contains(std::string_view key) const {
    const ValueMap& m = asMap();
    // ValueMap's comparison takes std::string only, so the view is copied into a key for the
    // search.
    return m.find(std::string(key)) != m.end();
}

const Value& Value::get(std::string_view key) const {
    const ValueMap& m = asMap();
    auto it = m.find(std::string(key));
    return it == m.end() ? null() : it->second;
}

const Value& Value::at(std::size_t index) const {
    const ValueVector& v = asArray();
    return index < v.size() ? v[index] : null();
}

bool operator==(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Value::Type::Null:
        return true;
    case Value::Type::Bool:
        return a.asBool() == b.asBool();
    case Value::Type::Integer:
        return a.asInt64() == b.asInt64();
    case Value::Type::Real: {
        double x = a.asDouble(), y = b.asDouble();
        // NaN equals NaN here, unlike in a plain comparison of doubles, so a tree equals its own
        // copy.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Value::Type::String:
        return a.asString() == b.asString();
    case Value::Type::Array:
        // The container compares its elements with this same operator, so nested values are
        // compared too.
        return a.asArray() == b.asArray();
    case Value::Type::Map:
        return a.asMap() == b.asMap();
    }
    return false;
}

} // namespace engine
