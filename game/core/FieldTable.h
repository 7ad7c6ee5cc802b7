#pragma once
#include <concepts>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace knockabout {

// Text conversions shared by the tables and the save file. Surrounding spaces are allowed, the
// rest of the text must be the number ("12", "-3", "+0.5", "1e3"; the decimal point is '.').
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// The shortest text that reads back as exactly `value` ("1", "0.1", "37.25").
std::string FloatToText(float value);
// A JSON number that is written as the shortest text reading back to exactly `value` ("1.0",
// "0.1"), where a plain float-to-double conversion would print "0.10000000149011612".
nlohmann::json ExactFloatJson(float value);

// The named, ordered fields of a plain record: rows of the tables and the save record. One list
// drives loading cells, reading and writing JSON, so the member order is stated once.
template <class Owner>
class FieldTable {
public:
    using Member = std::variant<int Owner::*, float Owner::*, bool Owner::*, std::string Owner::*,
                                std::vector<int> Owner::*>;
    struct Field {
        std::string name;
        Member member;
    };

    FieldTable(std::initializer_list<Field> fields) : fields_(fields) {}

    const std::vector<Field>& Fields() const { return fields_; }

    const Field* Find(std::string_view name) const {
        for (const Field& field : fields_)
            if (field.name == name) return &field;
        return nullptr;
    }

    static const char* KindName(const Field& field) {
        constexpr const char* names[] = {"int", "float", "bool", "string", "int list"};
        return names[field.member.index()];
    }

    // Converts a table cell into the field; false (and the field untouched) when it does not convert.
    static bool SetFromText(Owner& owner, const Field& field, std::string_view text) {
        return std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(owner.*member)>;
                if constexpr (std::is_same_v<Value, int>) return Assign(owner.*member, ParseInt(text));
                if constexpr (std::is_same_v<Value, float>) return Assign(owner.*member, ParseFloat(text));
                if constexpr (std::is_same_v<Value, std::string>) return Assign(owner.*member, std::optional<std::string>(text));
                return false;
            },
            field.member);
    }

    // Every field, in order, into the JSON object `out`.
    template <class Json>
    void Write(const Owner& owner, Json& out) const {
        for (const Field& field : fields_)
            std::visit(
                [&](auto member) {
                    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(owner.*member)>, float>)
                        out[field.name] = ExactFloatJson(owner.*member);
                    else
                        out[field.name] = owner.*member;
                },
                field.member);
    }

    // What an overlay refused or changed, one line per member ("coin: expected a number, found true").
    struct OverlayReport {
        std::vector<std::string> refused;  // those fields kept their value
        std::vector<std::string> clamped;  // those fields hold the nearest value in their range
    };

    // Sets every field that `in` has a member for; absent members leave their field alone, members
    // that match no field are ignored. Numbers are read the one way loaded numbers are read
    // (engine::ReadJsonNumber): a wrong type refuses the member, a number out of range is clamped.
    template <class Json>
    OverlayReport Overlay(Owner& owner, const Json& in) const {
        OverlayReport report;
        for (const Field& field : fields_) {
            auto found = in.find(field.name);
            if (found == in.end()) continue;
            std::visit(
                [&](auto member) {
                    using Value = std::remove_reference_t<decltype(owner.*member)>;
                    bool clamped = false;
                    try {
                        owner.*member = Read<Value>(*found, clamped);
                    } catch (const std::exception& e) {
                        report.refused.push_back("\"" + field.name + "\": " + e.what());
                        return;
                    }
                    if (clamped)
                        report.clamped.push_back("\"" + field.name + "\": " + engine::JsonValueText(*found) +
                                                 " is out of range; clamped to " + nlohmann::json(owner.*member).dump());
                },
                field.member);
        }
        return report;
    }

private:
    template <class Value, class Json>
    static Value Read(const Json& in, bool& clamped) {
        if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, float>) {
            return engine::ReadJsonNumber<Value>(in, clamped);
        } else if constexpr (std::is_same_v<Value, std::vector<int>>) {
            return engine::ReadJsonNumbers<int>(in, clamped);
        } else {
            return in.template get<Value>();
        }
    }

    template <class Value>
    static bool Assign(Value& target, std::optional<Value> value) {
        if (!value) return false;
        target = std::move(*value);
        return true;
    }

    std::vector<Field> fields_;
};

template <class T>
concept HasFieldTable = requires {
    { T::Fields() } -> std::same_as<const FieldTable<T>&>;
};

// JSON forms of every record with a field table (found by argument-dependent lookup).
template <class Json, HasFieldTable T>
void to_json(Json& out, const T& value) {
    out = Json::object();
    T::Fields().Write(value, out);
}

template <class Json, HasFieldTable T>
void from_json(const Json& in, T& value) {
    auto report = T::Fields().Overlay(value, in);
    if (!report.refused.empty()) throw std::invalid_argument("member " + report.refused.front());
}

}  // namespace knockabout
