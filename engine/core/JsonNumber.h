#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The JSON value as a short text for log lines ("true", "3000000000", "\"12\"").
std::string JsonValueText(const nlohmann::json& value);

// Reads a number of a loaded JSON document into an int or float field, the one way every loader
// does it. A value that is not a number (a boolean included), a fraction where a whole number is
// wanted, and a number too large for a double are refused with a `std::invalid_argument` saying
// what was found; the caller logs it with the file and member and keeps its default. A number
// outside the field's range is clamped, never wrapped, and `clamped` says so, so the caller can
// log that too.
template <class T>
    requires(std::integral<T> || std::floating_point<T>) && (!std::same_as<T, bool>)
T ReadJsonNumber(const nlohmann::json& value, bool& clamped) {
    using Limits = std::numeric_limits<T>;
    clamped = false;
    if (!value.is_number()) throw std::invalid_argument("expected a number, found " + JsonValueText(value));
    if constexpr (std::integral<T>) {
        if (value.is_number_unsigned()) {
            std::uint64_t n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(Limits::max())) {
                clamped = true;
                return Limits::max();
            }
            return static_cast<T>(n);
        }
        if (value.is_number_integer()) {
            std::int64_t n = value.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (n < static_cast<std::int64_t>(Limits::min())) {
                    clamped = true;
                    return Limits::min();
                }
                if (n > static_cast<std::int64_t>(Limits::max())) {
                    clamped = true;
                    return Limits::max();
                }
            } else if (n < 0) {
                clamped = true;
                return 0;
            } else if (static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(Limits::max())) {
                clamped = true;
                return Limits::max();
            }
            return static_cast<T>(n);
        }
        double d = value.get<double>();
        if (!std::isfinite(d)) throw std::invalid_argument("expected a whole number, found " + JsonValueText(value));
        if (d != std::trunc(d)) throw std::invalid_argument("expected a whole number, found the fraction " + JsonValueText(value));
        // Compared as doubles: the limits of 64-bit types round to the next power of two, which is
        // itself out of range, hence >= for the top.
        if (d < static_cast<double>(Limits::min())) {
            clamped = true;
            return Limits::min();
        }
        if (d >= static_cast<double>(Limits::max())) {
            clamped = d > static_cast<double>(Limits::max()) || sizeof(T) >= 8;
            return Limits::max();
        }
        return static_cast<T>(d);
    } else {
        double d = value.get<double>();
        if (!std::isfinite(d)) throw std::invalid_argument("expected a finite number, found " + JsonValueText(value));
        if (d > static_cast<double>(Limits::max())) {
            clamped = true;
            return Limits::max();
        }
        if (d < static_cast<double>(Limits::lowest())) {
            clamped = true;
            return Limits::lowest();
        }
        return static_cast<T>(d);
    }
}

// A list of such numbers: refused whole when it is not a list or any element is refused;
// `clamped` says whether any element was clamped.
template <class T>
std::vector<T> ReadJsonNumbers(const nlohmann::json& value, bool& clamped) {
    if (!value.is_array()) throw std::invalid_argument("expected a list of numbers, found " + JsonValueText(value));
    std::vector<T> list;
    clamped = false;
    for (const nlohmann::json& element : value) {
        bool elementClamped = false;
        list.push_back(ReadJsonNumber<T>(element, elementClamped));
        clamped = clamped || elementClamped;
    }
    return list;
}

}  // namespace engine
