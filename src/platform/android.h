#pragma once
// The bridge to Android classes: the one door from the system to the Java side of the app, the
// Android system services it asks about the device and the app's own helper classes.
//
// What it provides: by class name and member name, with typed arguments and a typed result: call a
// static method, call a method of an object, read a static field (of a class, or of an object's
// class), read a field of an object, and create an object. Objects come back as handles.
//
// Limits the system must live with, because the Java bridge has them too:
// - Every call blocks the caller until the Java side returns, and runs on the main thread; handles
//   are also dropped there.
// - Names are looked up at each call, so a misspelt class, method or field is found only when the
//   call is made, and fails like any other call.
// - A method is picked by its name and by the exact types of the arguments as given, as Java
//   signatures are: an int is not a long, a float is not a double (so 2000 and
//   std::int64_t{2000} reach different methods). An object argument matches a parameter of its
//   class or any class or interface it extends; a null argument matches any object parameter.
//   Arguments and results are boolean, int (32-bit), long (64-bit), float, double, text (Java
//   strings) and objects; other Java types (char, byte, short, arrays) are not carried.
// - Every failure raises JavaException: a missing class or member, a signature that does not
//   match, an exception the Java code throws, a call on a null handle, no bridge installed. The
//   system catches it where a failure must not spread, and logs its message.
// - A text result may be Java's null: read as std::string it is "", read as
//   std::optional<std::string> it is nullopt. An object result may be null: a null handle.
// - A handle holds its Java object until its last copy goes. The system keeps the handles it
//   looks up once (the current activity, the runtime, the app's helper objects) for the run, and
//   drops the others when the operation that made them ends, also when that operation fails.
//
// Who implements it: on the desktop and headless, src/sdk/android, with C++ implementations of the
// classes the system calls (figures read from the real process and /proc/meminfo, country codes
// from settings or the environment, the app's helper classes), overridable by a device profile;
// a phone port maps it onto JNI. The app's wiring installs one with Install(); tests install
// their own.
//
// What the system calls, and so what an implementation serves (class: members; "activity" is the
// current activity):
//   kPlayerClass                    static field currentActivity -> the activity
//   the activity                    static field TELEPHONY_SERVICE -> text;
//                                   getSystemService(text) -> object ("activity": the activity
//                                   manager; the TELEPHONY_SERVICE text: the telephony manager)
//   android.os.Build$VERSION        static field SDK_INT -> int (the API level)
//   java.lang.Runtime               static getRuntime() -> object;
//                                   maxMemory(), totalMemory(), freeMemory() -> long (bytes)
//   the activity manager            getMemoryInfo(object) -> nothing; fills the object given
//   android.app.ActivityManager$MemoryInfo
//                                   new(); field availMem -> long (bytes of available memory)
//   the telephony manager           getSimCountryIso(), getNetworkCountryIso() -> text, any case,
//                                   null or "" when unknown
//   java.util.Locale                static getDefault() -> object; getCountry() -> text
//   com.halvane.utilities.Utilties  static getInstance(activity) -> object;
//                                   OpenLinkInPlayStore(text); IsConnected() -> boolean;
//                                   ShowToast(text)
//   com.halvane.pref.AppPreferences static getInstance(activity) -> object;
//                                   getString(text key, text default) -> text;
//                                   getInt(text, int) -> int; getFloat(text, float) -> float;
//                                   contains(text) -> boolean; remove(text); clear();
//                                   putString(text, text); putInt(text, int);
//                                   putFloat(text, float); apply()
//   com.halvane.AppInitializer      static getInstance(activity) -> object, may be null;
//                                   CurrentLoadedScene(activity, text scene, text level,
//                                   text unlocked); SetHandler(activity); updateWaitTime(long);
//                                   ReadyToClose(activity, long delay in milliseconds);
//                                   CancelToClose(activity); GetStatistics() -> text

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/installation.h"

namespace android {

// Class names are written as Java's Class.forName takes them: dotted, with '$' before the name of
// a nested class ("android.os.Build$VERSION").

// Our engine's Android player class: the activity that hosts the game publishes itself in its
// static field "currentActivity".
inline constexpr std::string_view kPlayerClass = "hunt.engine.Player";

// A failed call.
class JavaException : public std::runtime_error {
  public:
    // `exceptionClass`: the Java exception's class name ("java.lang.NoSuchMethodError"), or ""
    // when the failure is the bridge's own (no bridge installed, a result of the wrong type).
    JavaException(std::string exceptionClass, const std::string& message)
        : std::runtime_error(message), exceptionClass_(std::move(exceptionClass)) {}

    const std::string& exceptionClass() const noexcept { return exceptionClass_; }

  private:
    std::string exceptionClass_;
};

// The implementation's hold on one Java object; released when the last handle to it goes. Only
// the bridge that made it reads it.
class Reference {
  public:
    virtual ~Reference() = default;
};

// A handle to a Java object, or null. Copies share the object.
class Object {
  public:
    Object() = default;  // null
    explicit Object(std::shared_ptr<const Reference> reference)
        : reference_(std::move(reference)) {}

    bool IsNull() const { return reference_ == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    // For the bridge that made the handle; null for a null handle.
    const Reference* reference() const { return reference_.get(); }

    // Calls the object's method `method` and reads its result as R (void: no result), e.g.
    // `runtime.Call<std::int64_t>("maxMemory")`.
    template <class R = void, class... Args>
    R Call(std::string_view method, const Args&... arguments) const;
    // Reads the object's field `field` as R.
    template <class R>
    R Get(std::string_view field) const;
    // Reads the static field `field` of the object's class as R.
    template <class R>
    R GetStatic(std::string_view field) const;

  private:
    std::shared_ptr<const Reference> reference_;
};

// What a call passes and what it gets back.
enum class Type { Void, Boolean, Int, Long, Float, Double, String, Object };
using Argument = std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, float, double,
                              std::string, Object>;
// The alternative matches the Type asked for: monostate for Void, nullopt for a null text.
using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                           std::optional<std::string>, Object>;

// What stands behind the door. The system does not call it directly but through the typed calls
// below (Object::Call, CallStatic, GetStatic, New), which build the argument list and check the
// result's type. Every operation is essential, except where it says otherwise; each raises
// JavaException on failure, and returns a Value of the Type asked for.
class Bridge {
  public:
    virtual ~Bridge() = default;

    // Creates an object of the class with the constructor that takes `arguments`.
    virtual Object NewObject(std::string_view className, std::span<const Argument> arguments) = 0;

    // The static method of the class that takes `arguments` and returns `returns`.
    virtual Value CallStaticMethod(std::string_view className, std::string_view method,
                                   Type returns, std::span<const Argument> arguments) = 0;

    // The method of `target`'s class (or a class it extends); `target` is never null here.
    virtual Value CallMethod(const Object& target, std::string_view method, Type returns,
                             std::span<const Argument> arguments) = 0;

    // A static field of the class.
    virtual Value GetStaticField(std::string_view className, std::string_view field, Type type) = 0;
    // A static field of `instance`'s class, for the system's reads of constants through an object
    // it holds (the activity's service names); `instance` is never null here.
    virtual Value GetStaticFieldOf(const Object& instance, std::string_view field, Type type) = 0;

    // A field of `target`; never null here.
    virtual Value GetField(const Object& target, std::string_view field, Type type) = 0;

    // The current activity, which every helper class is handed. By default read where the engine
    // publishes it; an implementation that holds the activity itself may answer directly.
    virtual Object CurrentActivity();
};

// The installed bridge, or null when none is. The pointer stays valid until the next Install(),
// so install before the system starts and replace only while nothing uses it (between tests).
inline Bridge* Installed() {
    return platform::Installation<Bridge>::Get();
}

// Installs `bridge` (null uninstalls). Safe from any thread.
inline void Install(std::shared_ptr<Bridge> bridge) {
    platform::Installation<Bridge>::Set(std::move(bridge));
}

namespace detail {

inline Bridge& Require() {
    if (Bridge* bridge = Installed()) return *bridge;
    throw JavaException("",
                        "no Android bridge is installed: the app's wiring installs one with "
                        "android::Install() before the system starts");
}

inline void RequireObject(const Object& target, std::string_view member) {
    if (target.IsNull()) {
        throw JavaException("java.lang.NullPointerException",
                            "'" + std::string(member) + "' asked of a null object");
    }
}

// Arguments keep their C++ type as their Java type. Types with no Java counterpart (unsigned
// integers, long long, char) match the deleted template and do not compile: convert them to
// std::int32_t or std::int64_t first, which says which Java overload is meant.
struct ToArgument {
    template <class T>
    static Argument From(T) = delete;
    static Argument From(std::nullptr_t) { return nullptr; }
    static Argument From(bool value) { return value; }
    static Argument From(std::int32_t value) { return value; }
    static Argument From(std::int64_t value) { return value; }
    static Argument From(float value) { return value; }
    static Argument From(double value) { return value; }
    static Argument From(const char* value) {
        if (value == nullptr) return nullptr;
        return std::string(value);
    }
    static Argument From(std::string_view value) { return std::string(value); }
    static Argument From(const std::string& value) { return value; }
    static Argument From(const Object& value) { return value; }
};

// The Type a result is asked as.
template <class R>
constexpr Type TypeOf() {
    if constexpr (std::is_void_v<R>) {
        return Type::Void;
    } else if constexpr (std::is_same_v<R, bool>) {
        return Type::Boolean;
    } else if constexpr (std::is_same_v<R, std::int32_t>) {
        return Type::Int;
    } else if constexpr (std::is_same_v<R, std::int64_t>) {
        return Type::Long;
    } else if constexpr (std::is_same_v<R, float>) {
        return Type::Float;
    } else if constexpr (std::is_same_v<R, double>) {
        return Type::Double;
    } else if constexpr (std::is_same_v<R, std::string> ||
                         std::is_same_v<R, std::optional<std::string>>) {
        return Type::String;
    } else if constexpr (std::is_same_v<R, Object>) {
        return Type::Object;
    } else {
        static_assert(sizeof(R) == 0,
                      "read Java results as void, bool, std::int32_t, std::int64_t, float, "
                      "double, std::string, std::optional<std::string> or android::Object");
    }
}

template <class R>
R Read(Value value, std::string_view member) {
    if constexpr (std::is_void_v<R>) {
        (void)value;
        (void)member;
    } else {
        using Held =
            std::conditional_t<std::is_same_v<R, std::string>, std::optional<std::string>, R>;
        Held* held = std::get_if<Held>(&value);
        if (held == nullptr) {
            throw JavaException("", "the Android bridge answered '" + std::string(member) +
                                        "' with a result of another type than the one asked");
        }
        if constexpr (std::is_same_v<R, std::string>) {
            return held->value_or(std::string());
        } else {
            return std::move(*held);
        }
    }
}

}  // namespace detail

// ---- The typed calls the system makes.

// Calls the static method `method` of the class and reads its result as R, e.g.
// `CallStatic<android::Object>("java.lang.Runtime", "getRuntime")`.
template <class R = void, class... Args>
R CallStatic(std::string_view className, std::string_view method, const Args&... arguments) {
    // One spare element at the end, as an array may not be empty; the span leaves it out.
    const Argument list[] = {detail::ToArgument::From(arguments)..., Argument()};
    const std::span<const Argument> given(list, sizeof...(Args));
    return detail::Read<R>(
        detail::Require().CallStaticMethod(className, method, detail::TypeOf<R>(), given), method);
}

// Reads the static field `field` of the class as R.
template <class R>
R GetStatic(std::string_view className, std::string_view field) {
    return detail::Read<R>(detail::Require().GetStaticField(className, field, detail::TypeOf<R>()),
                           field);
}

// Creates an object of the class with the constructor that takes `arguments`.
template <class... Args>
Object New(std::string_view className, const Args&... arguments) {
    const Argument list[] = {detail::ToArgument::From(arguments)..., Argument()};
    return detail::Require().NewObject(className, std::span<const Argument>(list, sizeof...(Args)));
}

// The current activity (see Bridge::CurrentActivity); null when the app has none.
inline Object CurrentActivity() {
    return detail::Require().CurrentActivity();
}

inline Object Bridge::CurrentActivity() {
    return detail::Read<Object>(GetStaticField(kPlayerClass, "currentActivity", Type::Object),
                                "currentActivity");
}

template <class R, class... Args>
R Object::Call(std::string_view method, const Args&... arguments) const {
    detail::RequireObject(*this, method);
    const Argument list[] = {detail::ToArgument::From(arguments)..., Argument()};
    const std::span<const Argument> given(list, sizeof...(Args));
    return detail::Read<R>(detail::Require().CallMethod(*this, method, detail::TypeOf<R>(), given),
                           method);
}

template <class R>
R Object::Get(std::string_view field) const {
    detail::RequireObject(*this, field);
    return detail::Read<R>(detail::Require().GetField(*this, field, detail::TypeOf<R>()), field);
}

template <class R>
R Object::GetStatic(std::string_view field) const {
    detail::RequireObject(*this, field);
    return detail::Read<R>(detail::Require().GetStaticFieldOf(*this, field, detail::TypeOf<R>()),
                           field);
}

}  // namespace android
