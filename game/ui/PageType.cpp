#include "game/ui/PageType.h"

namespace knockabout {

std::string PageTypeName(PageType type) {
    static const char* const kNames[] = {"main",      "match",         "play_state", "control",   "settle",
                                         "lose",      "shop",          "upgrade",    "popup",     "adgetgold",
                                         "select",    "onlinerewards", "getaward",   "luckydraw", "getgold",
                                         "dailytask", "signin",        "countdown",  "guide"};
    int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : std::to_string(i);
}

}  // namespace knockabout
