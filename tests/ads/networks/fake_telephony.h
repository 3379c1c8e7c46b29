/*
 * Tells its Java objects apart by a name stored inside each one. The static field currentActivity
 * gives the object named activity, getSystemService on it gives telephony, and the country methods
 * answer only on that; the locale is reached separately, through its static getDefault. Any other
 * request throws a Java exception, so an unexpected call shows up instead of getting a default
 * answer.
 */
#pragma once
// An Android bridge that serves only what the country lookup asks: the activity, its telephony
// service and the SIM, network and locale countries, each of which may be Java's null. Counts the
// telephony calls, so that a test sees a cached answer, and fails on demand.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/android.h"

namespace ads_testing {

class FakeTelephony : public android::Bridge {
  public:
    // Unset means null, which is a different answer from an empty string. All three countries
    // start out as null.
    std::optional<std::string> simCountry;
    std::optional<std::string> networkCountry;
    std::optional<std::string> localeCountry;
    bool hasActivity = true;
    bool telephonyThrows = false;
    int telephonyCalls = 0;

    android::Object NewObject(std::string_view className,
                              std::span<const android::Argument>) override {
        throw android::JavaException("java.lang.ClassNotFoundException", std::string(className));
    }
    android::Value CallStaticMethod(std::string_view className, std::string_view method,
                                    android::Type, std::span<const android::Argument>) override {
        if (className == "java.util.Locale" && method == "getDefault") return Make("locale");
        throw Missing(method);
    }
    android::Value CallMethod(const android::Object& target, std::string_view method, android::Type,
                              std::span<const android::Argument>) override {
        // Read before any method is matched, so the target has to be an object made by Make, even
        // for a call that ends in Missing.
        const std::string& name = NameOf(target);
        if (name == "activity" && method == "getSystemService") return Make("telephony");
        if (name == "telephony" &&
            (method == "getSimCountryIso" || method == "getNetworkCountryIso")) {
            // Counted before the throw, so a refused call counts too. Asking once for the SIM and
            // once for the network country gives 2.
            ++telephonyCalls;
            if (telephonyThrows)
                throw android::JavaException("java.lang.SecurityException", "no permission");
            return method == "getSimCountryIso" ? simCountry : networkCountry;
        }
        if (name == "locale" && method == "getCountry") return localeCountry;
        throw Missing(method);
    }
    android::Value GetStaticField(std::string_view className, std::string_view field,
                                  android::Type) override {
        if (className == android::kPlayerClass && field == "currentActivity") {
            return hasActivity ? Make("activity") : android::Object();
        }
        throw Missing(field);
    }
    android::Value GetStaticFieldOf(const android::Object& instance, std::string_view field,
                                    android::Type) override {
        if (NameOf(instance) == "activity" && field == "TELEPHONY_SERVICE") {
            // getSystemService ignores its arguments, so this value is not checked when it comes
            // back.
            return std::optional<std::string>("phone");
        }
        throw Missing(field);
    }
    android::Value GetField(const android::Object&, std::string_view field,
                            android::Type) override {
        throw Missing(field);
    }

  private:
    struct Named : android::Reference {
        explicit Named(std::string n) : name(std::move(n)) {}
        std::string name;
    };
    static android::Object Make(std::string name) {
        return android::Object(std::make_shared<const Named>(std::move(name)));
    }
    static const std::string& NameOf(const android::Object& object) {
        // The cast is unchecked: it holds for objects from Make, and the empty object that stands
        // for a null activity must not get here.
        return static_cast<const Named*>(object.reference())->name;
    }
    // Returns the exception and leaves the throw to the caller, so the compiler can see that those
    // branches end there.
    static android::JavaException Missing(std::string_view member) {
        return android::JavaException("java.lang.NoSuchMethodError", std::string(member));
    }
};

}  // namespace ads_testing
