#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A loosely typed value tree as read from property lists: null, bool, integer, real, string, array
// or map. Reads never fail: a conversion that makes no sense gives 0, false or "", and a missing
// key or index gives a null value.
class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    // Any integer type (unsigned values above INT64_MAX saturate).
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T v) : data_(toInt64(v)) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other) = default;
    Value& operator=(const Value& other) = default;
    Value(Value&& other) noexcept;
    Value& operator=(Value&& other) noexcept;
    ~Value() = default;

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isMap() const { return type() == Type::Map; }
    bool isArray() const { return type() == Type::Array; }

    // Integer as is; real truncated toward zero; a string holding a number (surrounding blanks
    // allowed) as that number; bool as 0/1. Everything else, and non-numeric text, reads 0.
    // Out-of-range values saturate; NaN reads 0.
    int asInt() const;
    std::int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    // Non-zero numbers, "true" and non-zero numeric text read true.
    bool asBool() const;
    // Strings as is; numbers in decimal (reals in their shortest exact form); bools "true"/"false".
    std::string asString() const;

    // The map or array itself; an empty one when this is something else.
    const ValueMap& asMap() const;
    const ValueVector& asArray() const;

    // Element count of an array or map, 0 otherwise.
    std::size_t size() const;
    bool contains(std::string_view key) const;

    // Map entry / array element, or a null value when absent or when this is no map / array.
    const Value& get(std::string_view key) const;
    const Value& at(std::size_t index) const;
    const Value& operator[](std::string_view key) const { return get(key); }
    const Value& operator[](std::size_t index) const { return at(index); }

    // Deep comparison (an integer never equals a real).
    friend bool operator==(const Value& a, const Value& b);

    static const Value& null();

private:
    template <class T> static std::int64_t toInt64(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            return v > static_cast<T>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(v);
        } else {
            return static_cast<std::int64_t>(v);
        }
    }

    // Holds a container on the heap so that Value may contain maps and vectors of itself.
    template <class T> class Box {
    public:
        explicit Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
        Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
        Box& operator=(const Box& o) {
            if (this != &o) p_ = std::make_unique<T>(*o.p_);
            return *this;
        }
        Box(Box&&) noexcept = default;
        Box& operator=(Box&&) noexcept = default;
        const T& get() const { return *p_; }

    private:
        std::unique_ptr<T> p_;
    };

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Box<ValueVector>, Box<ValueMap>>
        data_;
};

} // namespace engine
