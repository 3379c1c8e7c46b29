/*
 * Forwards typed reads and writes to a Java preferences object. Reads go through Ask and writes
 * through Tell, and both share one AndroidHelper that logs Java exceptions instead of passing them
 * on.
 */
#include "device/app_preferences.h"

#include "device/android_helper.h"

namespace Halvane {

namespace {

AndroidHelper& appPreferences() {
    static AndroidHelper helper("com.halvane.pref.AppPreferences", "AppPreferences: ");
    return helper;
}

// R is named by the caller and types both the Java call's result and the fallback. The getters
// pass their default twice: to Java for a missing key, and as the fallback for a failed call.
template <class R, class... Args>
R Ask(const char* method, R fallback, const Args&... arguments) {
    return appPreferences().Call<R>(method, fallback, [&](const android::Object& helper) {
        return helper.Call<R>(method, arguments...);
    });
}

// The lambda can hold the arguments by reference because Run calls it before returning.
template <class... Args>
void Tell(const char* method, const Args&... arguments) {
    appPreferences().Run(method,
                         [&](const android::Object& helper) { helper.Call(method, arguments...); });
}

}  // namespace

std::string AppPreferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Ask<std::string>("getString", defaultValue, key, defaultValue);
}

std::int32_t AppPreferences::GetInt(const std::string& key, std::int32_t defaultValue) {
    return Ask<std::int32_t>("getInt", defaultValue, key, defaultValue);
}

float AppPreferences::GetFloat(const std::string& key, float defaultValue) {
    return Ask<float>("getFloat", defaultValue, key, defaultValue);
}

bool AppPreferences::HasKey(const std::string& key) {
    // A failed call also answers false, so false alone does not prove that the key is missing.
    return Ask<bool>("contains", false, key);
}

void AppPreferences::DeleteKey(const std::string& key) {
    Tell("remove", key);
}

void AppPreferences::DeleteAll() {
    Tell("clear");
}

void AppPreferences::SetString(const std::string& key, const std::string& value) {
    Tell("putString", key, value);
}

void AppPreferences::SetInt(const std::string& key, std::int32_t value) {
    Tell("putInt", key, value);
}

void AppPreferences::SetFloat(const std::string& key, float value) {
    Tell("putFloat", key, value);
}

void AppPreferences::Save() {
    Tell("apply");
}

}  // namespace Halvane
