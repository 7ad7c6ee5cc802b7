#pragma once
// JSON forms of the math types: vectors and colours as arrays, quaternions as [x, y, z, w].
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "engine/math/Quat.h"

namespace engine {

// One component of a vector, quaternion or colour: a finite number that fits a float.
inline float JsonComponent(const nlohmann::json& j, std::size_t i) {
    bool clamped = false;
    float value = ReadJsonNumber<float>(j.at(i), clamped);
    if (clamped)
        throw std::invalid_argument("component " + std::to_string(i) + " is " + JsonValueText(j.at(i)) +
                                    ", too large for a float");
    return value;
}

inline void to_json(nlohmann::json& j, const Vec2& v) { j = {v.x, v.y}; }
inline void from_json(const nlohmann::json& j, Vec2& v) { v = {JsonComponent(j, 0), JsonComponent(j, 1)}; }
inline void to_json(nlohmann::json& j, const Vec3& v) { j = {v.x, v.y, v.z}; }
inline void from_json(const nlohmann::json& j, Vec3& v) {
    v = {JsonComponent(j, 0), JsonComponent(j, 1), JsonComponent(j, 2)};
}
inline void to_json(nlohmann::json& j, const Vec4& v) { j = {v.x, v.y, v.z, v.w}; }
inline void from_json(const nlohmann::json& j, Vec4& v) {
    v = {JsonComponent(j, 0), JsonComponent(j, 1), JsonComponent(j, 2), JsonComponent(j, 3)};
}
inline void to_json(nlohmann::json& j, const Quat& q) { j = {q.x, q.y, q.z, q.w}; }
inline void from_json(const nlohmann::json& j, Quat& q) {
    q = {JsonComponent(j, 0), JsonComponent(j, 1), JsonComponent(j, 2), JsonComponent(j, 3)};
}
inline void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }
// Colours read from [r, g, b], [r, g, b, a] or "#RRGGBB[AA]".
inline void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        c = Color::FromHex(j.get<std::string>().c_str());
        return;
    }
    c = {JsonComponent(j, 0), JsonComponent(j, 1), JsonComponent(j, 2), j.size() > 3 ? JsonComponent(j, 3) : 1.0f};
}

}  // namespace engine
