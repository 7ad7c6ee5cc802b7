#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace knockabout {

enum class PageType {
    main = 0,
    match = 1,
    play_state = 2,
    control = 3,
    settle = 4,
    lose = 5,
    shop = 6,
    upgrade = 7,
    popup = 8,
    adgetgold = 9,
    select = 10,
    onlinerewards = 11,
    getaward = 12,
    luckydraw = 13,
    getgold = 14,
    dailytask = 15,
    signin = 16,
    countdown = 17,
    guide = 18,
    settings = 19,  // music, sound, language, controls; in a fight also the pause
};

// "main", "play_state", ...: the enumerator's own name.
std::string PageTypeName(PageType type);
// The page of that name, if there is one.
std::optional<PageType> PageTypeFromName(std::string_view name);

}  // namespace knockabout
