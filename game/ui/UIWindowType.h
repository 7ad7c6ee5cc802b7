#pragma once

namespace knockabout {

// The layers pages sit on; the number is both the layer's drawing order and its root's name.
enum class UIWindowType {
    Bottom = 2,
    Fixed = 10,
    Normal = 100,
    Normal2 = 200,
    Popup = 300,
    SpecialEffect = 400,
    Popup2 = 500,
    Top = 800,
    Top2 = 1000,
    Top3 = 2000,
    Debug = 5000,
};

inline constexpr UIWindowType kAllWindowTypes[] = {
    UIWindowType::Bottom, UIWindowType::Fixed,         UIWindowType::Normal, UIWindowType::Normal2,
    UIWindowType::Popup,  UIWindowType::SpecialEffect, UIWindowType::Popup2, UIWindowType::Top,
    UIWindowType::Top2,   UIWindowType::Top3,          UIWindowType::Debug,
};

}  // namespace knockabout
