#pragma once
#include <string>

namespace knockabout {

// The clips SoundManager is asked for by name.
struct AudioNames {
    static inline const std::string mainBGM = "BGM_main";
    static inline const std::string fightBGM = "BGM_fight";
    static inline const std::string attackClip = "Clip_Attack";
    static inline const std::string button = "button";
    static inline const std::string game_win = "game_win";
    static inline const std::string jump_kick = "jump_kick";
};

}  // namespace knockabout
