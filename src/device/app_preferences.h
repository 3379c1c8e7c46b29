#pragma once
// The key-value store kept on the Android side (com.halvane.pref.AppPreferences), apart from the
// engine's preference store. Each operation forwards to the Android call of the same meaning;
// Set* and DeleteKey reach storage at Save(). When the Android side fails, the failure is
// logged, a getter answers its default and a setter changes nothing.
//
// Main thread only, as the Android bridge is.

#include <cstdint>
#include <string>

namespace Halvane {

class AppPreferences {
  public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void Save();
};

}  // namespace Halvane
