#pragma once
// One Java class as the desktop bridge serves it: its name, the classes and interfaces it extends,
// and its members, each a C++ function standing in for the Java code. A member is found by its
// name and its exact signature, parameter types and result type alike, as JNI finds one, so a
// call the phone would refuse is refused here too.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android.h"

namespace desktop_android {

using android::Argument;
using android::Object;
using android::Type;
using android::Value;
using Arguments = std::span<const Argument>;

class JavaClass;

// A Java object this bridge made. Classes with state derive from it; the bridge hands it to the
// class's members, which may change it (the handle is const, the Java object behind it is not).
class Instance : public android::Reference {
  public:
    explicit Instance(const JavaClass& javaClass) : class_(&javaClass) {}
    const JavaClass& javaClass() const { return *class_; }

  private:
    const JavaClass* class_;
};

// A parameter's Java type: a primitive, text, or an object of the named class or interface.
struct Parameter {
    Type type;
    std::string className;  // for Type::Object only; "java.lang.Object" takes any object

    static Parameter Of(Type primitive) { return {primitive, {}}; }
    static Parameter ObjectOf(std::string name) { return {Type::Object, std::move(name)}; }
};

// A member's signature as a failure shows it: "getMemoryInfo(android.app.ActivityManager$Memory
// Info) -> void".
std::string ShowSignature(std::string_view member, const std::vector<Parameter>& parameters,
                          Type result);
std::string_view TypeName(Type type);

class JavaClass {
  public:
    using StaticMethodBody = std::function<Value(Arguments)>;
    using MethodBody = std::function<Value(Instance& self, Arguments)>;
    using StaticFieldBody = std::function<Value()>;
    using FieldBody = std::function<Value(const Instance& self)>;
    // Makes the object; the bridge hands it out as a handle.
    using ConstructorBody = std::function<std::shared_ptr<Instance>(Arguments)>;

    // `supertypes`: the class it extends and the interfaces it implements, by name; whether
    // those are served or not, an object of this class is accepted where they are asked for.
    explicit JavaClass(std::string name, std::vector<std::string> supertypes = {});

    const std::string& name() const { return name_; }
    const std::vector<std::string>& supertypes() const { return supertypes_; }

    JavaClass& AddStaticMethod(std::string name, Type result, std::vector<Parameter> parameters,
                               StaticMethodBody body);
    JavaClass& AddMethod(std::string name, Type result, std::vector<Parameter> parameters,
                         MethodBody body);
    JavaClass& AddStaticField(std::string name, Type type, StaticFieldBody body);
    JavaClass& AddField(std::string name, Type type, FieldBody body);
    JavaClass& AddConstructor(std::vector<Parameter> parameters, ConstructorBody body);

    // A signature and what runs it: one of the bodies above is set.
    struct Member {
        std::string name;
        Type result = Type::Void;
        std::vector<Parameter> parameters;
        StaticMethodBody staticMethod;
        MethodBody method;
        StaticFieldBody staticField;
        FieldBody field;
        ConstructorBody constructor;
    };
    enum class Kind { StaticMethod, Method, StaticField, Field, Constructor };
    // The members of that kind and name declared here (not inherited), in the order added.
    std::vector<const Member*> Declared(Kind kind, std::string_view name) const;

  private:
    JavaClass& Add(Kind kind, Member member);

    std::string name_;
    std::vector<std::string> supertypes_;
    std::vector<std::pair<Kind, Member>> members_;
};

// ---- Reading the arguments a matched member is given: the signature has been checked, so
// each is of its parameter's type (or null, for text and object parameters).
template <class T>
T ArgumentAt(Arguments arguments, std::size_t index) {
    return std::get<T>(arguments[index]);
}
// A text parameter: nullopt for Java's null.
std::optional<std::string> TextAt(Arguments arguments, std::size_t index);
// An object parameter: a null handle for Java's null.
Object ObjectAt(Arguments arguments, std::size_t index);

// A text result as Java gives it: nullopt is null.
inline Value TextValue(std::optional<std::string> text) {
    return Value(std::move(text));
}

}  // namespace desktop_android
