#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace knockabout {

// Every text the player reads, in Chinese and English, from the resource "Strings" (one object
// per key: {"zh": "...", "en": "..."}). The language is a stored preference; until the player
// picks one it follows the system locale (LC_ALL, LC_MESSAGES, LANG: "zh..." is Chinese, any
// other English).
class Strings {
public:
    static constexpr const char* kLanguageKey = "language";

    // The text of `key` in the current language; the key itself (logged once) when the table
    // lacks it.
    static std::string Get(std::string_view key);
    // The text of `key` with "{0}", "{1}", ... replaced by `values` in order: "+{0} coins".
    static std::string Format(std::string_view key, std::initializer_list<std::string> values);
    // "zh" or "en".
    static std::string Language();
    // Stores the choice and re-texts every LocalizedText in the scene; other languages are refused.
    static bool SetLanguage(std::string_view language);
    // The language the system locale asks for.
    static std::string LocaleLanguage();
};

// Puts the text of `key` into the Text on its object, now and whenever the language changes.
class LocalizedText : public Component {
public:
    std::string key;

    void OnEnable() override { Refresh(); }
    void Refresh();
};

}  // namespace knockabout
