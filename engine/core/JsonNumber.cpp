/*
 * Dumps a value for log lines, cutting the text after 60 bytes: 61 bytes become 60 and "...".
 */
#include "engine/core/JsonNumber.h"

namespace engine {

std::string JsonValueText(const nlohmann::json& value) {
    std::string text = value.dump();
    constexpr std::size_t longest = 60;
    if (text.size() > longest) text = text.substr(0, longest) + "...";
    return text;
}

}  // namespace engine
