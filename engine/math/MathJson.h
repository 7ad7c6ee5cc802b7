#pragma once
// JSON forms of the math types: vectors and colours as arrays, quaternions as [x, y, z, w].
#include <nlohmann/json.hpp>

#include "engine/math/Quat.h"

namespace engine {

inline void to_json(nlohmann::json& j, const Vec2& v) { j = {v.x, v.y}; }
inline void from_json(const nlohmann::json& j, Vec2& v) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
inline void to_json(nlohmann::json& j, const Vec3& v) { j = {v.x, v.y, v.z}; }
inline void from_json(const nlohmann::json& j, Vec3& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
inline void to_json(nlohmann::json& j, const Vec4& v) { j = {v.x, v.y, v.z, v.w}; }
inline void from_json(const nlohmann::json& j, Vec4& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}
inline void to_json(nlohmann::json& j, const Quat& q) { j = {q.x, q.y, q.z, q.w}; }
inline void from_json(const nlohmann::json& j, Quat& q) {
    q = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}
inline void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }
// Colours read from [r, g, b], [r, g, b, a] or "#RRGGBB[AA]".
inline void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        c = Color::FromHex(j.get<std::string>().c_str());
        return;
    }
    c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

}  // namespace engine
