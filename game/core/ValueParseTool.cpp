/*
 * Converts vectors to separated text and back, replacing unreadable numbers with 0 and logging
 * them.
 */
#include "game/core/ValueParseTool.h"

#include <algorithm>

#include "game/core/FieldTable.h"

namespace knockabout {

std::string ValueParseTool::Vector3ToStr(const Vec3& vec, char separator) {
    return FloatToText(vec.x) + separator + FloatToText(vec.y) + separator + FloatToText(vec.z);
}

Vec3 ValueParseTool::ToVector(std::string_view str, char separator) {
    Vec3 vec;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The start passes the end only after a part with no separator behind it: "1|2" has size
        // 3, and after "2" the start is 4, so z is left unread.
        if (start > str.size()) {
            Log::Error("ValueParseTool: \"", str, "\" has fewer than three parts; the rest reads as 0");
            break;
        }
        // Without a further separator, find returns npos; the minimum turns that into the end of
        // the text.
        std::size_t end = std::min(str.find(separator, start), str.size());
        vec[i] = ToFloat(str.substr(start, end - start));
        start = end + 1;
    }
    return vec;
}

float ValueParseTool::ToFloat(std::string_view str) {
    if (std::optional<float> value = ParseFloat(str)) return *value;
    Log::Error("ValueParseTool: \"", str, "\" is not a number; it reads as 0");
    return 0;
}

}  // namespace knockabout
