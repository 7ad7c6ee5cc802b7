#pragma once
#include <map>
#include <string>

#include "engine/math/Vec.h"

namespace engine {

// Surface look of a renderer: a base colour plus named colour and float properties that the lit
// shader reads. "_RimColor" and "_RimMin" drive the rim term: the rim shows where the surface
// turns away from the eye further than _RimMin (0 = whole surface, 1 = none).
class Material {
public:
    static constexpr const char* kRimColor = "_RimColor";
    static constexpr const char* kRimMin = "_RimMin";

    Color color = Color::White();

    void SetColor(const std::string& name, const Color& value);
    // The base colour for "_Color"; white for a colour never set.
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // 0 for a float never set, except "_RimMin", which defaults to 1 (no rim).
    float GetFloat(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
