#include "game/core/FieldTable.h"

#include <charconv>

namespace knockabout {
namespace {

std::string_view Trim(std::string_view text) {
    const char* spaces = " \t\v\f\r\n";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// from_chars takes no leading '+', the usual text conversions do.
std::string_view WithoutPlus(std::string_view text) {
    return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.substr(1) : text;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = WithoutPlus(Trim(text));
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseNumber<float>(text); }

std::string FloatToText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

nlohmann::json ExactFloatJson(float value) {
    // The JSON library keeps numbers as doubles and prints the shortest text for the double, so
    // hand it the double nearest the float's shortest text. Reading that text as a double and
    // narrowing it must give the float back; the exact widening is the fallback that always does.
    std::string text = FloatToText(value);
    double shortest = 0;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    if (static_cast<float>(shortest) == value) return shortest;
    return static_cast<double>(value);
}

}  // namespace knockabout
