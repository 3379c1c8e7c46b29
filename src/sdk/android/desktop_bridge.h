#pragma once
// The Android bridge on the desktop and headless: a registry of Java classes written in C++
// (sdk/android/java_class.h), called by class and member name as platform/android.h describes.
// Each call finds its class, then its member by name and exact signature in that class and the
// classes it extends, checks the arguments, runs the member and checks its result; every way
// that fails raises android::JavaException with the Java exception a phone would raise:
//
//   java.lang.ClassNotFoundException   no class of that name is registered
//   java.lang.NoSuchMethodError        no method or constructor of that name and signature
//   java.lang.NoSuchFieldError         no field of that name and type
//   java.lang.IllegalArgumentException an object handle this bridge did not make
//   java.lang.RuntimeException         a member's own code failed with a C++ exception
//
// Main thread only, as the Java side is (platform/android.h).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/android.h"
#include "sdk/android/java_class.h"

namespace desktop_android {

class DesktopBridge final : public android::Bridge {
  public:
    // Adds a class; its name must be new (a second class of one name is a wiring mistake, and
    // throws std::invalid_argument). The class stays where it is for the bridge's life.
    JavaClass& Register(JavaClass javaClass);
    // The class of that name, or nullptr.
    const JavaClass* Find(std::string_view className) const;
    // Whether an object of `javaClass` may be passed where `wanted` is asked: it is that class,
    // extends it (through registered classes) or implements it, or `wanted` is java.lang.Object.
    bool IsAssignable(const JavaClass& javaClass, std::string_view wanted) const;

    Object NewObject(std::string_view className, Arguments arguments) override;
    Value CallStaticMethod(std::string_view className, std::string_view method, Type returns,
                           Arguments arguments) override;
    Value CallMethod(const Object& target, std::string_view method, Type returns,
                     Arguments arguments) override;
    Value GetStaticField(std::string_view className, std::string_view field, Type type) override;
    Value GetStaticFieldOf(const Object& instance, std::string_view field, Type type) override;
    Value GetField(const Object& target, std::string_view field, Type type) override;

  private:
    using Kind = JavaClass::Kind;
    using Member = JavaClass::Member;

    const JavaClass& RequireClass(std::string_view className) const;
    // The member of `javaClass` (or a class it extends; constructors only its own) whose name
    // is `name` and whose signature takes `arguments` and gives `result`.
    const Member& Resolve(const JavaClass& javaClass, Kind kind, std::string_view name,
                          Arguments arguments, Type result) const;
    bool Accepts(const Parameter& parameter, const Argument& argument) const;
    // The object behind a handle of this bridge's; a handle of another bridge (one installed
    // before, whose classes are gone) raises IllegalArgumentException without being read.
    Instance& Own(const Object& handle) const;

    std::map<std::string, JavaClass, std::less<>> classes_;
    std::set<const JavaClass*> own_;  // the classes above, by address
};

// The object behind a handle a desktop bridge made, for the classes' own code, whose arguments
// the bridge has checked; throws JavaException for any other handle.
Instance& InstanceOf(const Object& handle);

}  // namespace desktop_android
