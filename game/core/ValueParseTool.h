#pragma once
#include <string>
#include <string_view>

#include "game/core/Common.h"

namespace knockabout {

// Text forms of vectors, used to pass a direction inside a state's text parameter.
class ValueParseTool {
public:
    // "x|y|z" for the separator '|', each float in its shortest exact form ("1", "-0.5").
    static std::string Vector3ToStr(const Vec3& vec, char separator);
    // The first three parts as floats; a part that is missing or not a number is logged and read as 0.
    static Vec3 ToVector(std::string_view str, char separator);
    // A text that is not a number is logged and read as 0.
    static float ToFloat(std::string_view str);
};

}  // namespace knockabout
