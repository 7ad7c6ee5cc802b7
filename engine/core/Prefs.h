#pragma once
#include <string>
#include <string_view>

namespace engine {

// Small key-value settings kept in <data folder>/prefs.json and written on every change.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Forgets what is in memory so the next read comes from the file of the current data folder.
    static void Reload();
};

}  // namespace engine
