/*
 * Converts between PageType values and their names through one table indexed by the enumerator's
 * number.
 */
#include "game/ui/PageType.h"

namespace knockabout {

namespace {

// The order must match the enumerator values, since both conversions use the position as the
// value.
const char* const kNames[] = {"main",     "match",         "play_state", "control",   "settle",
                              "lose",     "shop",          "upgrade",    "popup",     "adgetgold",
                              "select",   "onlinerewards", "getaward",   "luckydraw", "getgold",
                              "dailytask", "signin",       "countdown",  "guide",
                              "settings"};

}  // namespace

std::string PageTypeName(PageType type) {
    int i = static_cast<int>(type);
    // A value outside the table becomes its number, such as "25", which PageTypeFromName does not
    // turn back.
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : std::to_string(i);
}

std::optional<PageType> PageTypeFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (name == kNames[i]) return static_cast<PageType>(i);
    return std::nullopt;
}

}  // namespace knockabout
