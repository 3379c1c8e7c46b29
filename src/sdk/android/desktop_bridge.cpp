/*
 * Keeps the registered Java classes and answers calls on them much as JNI would, by running C++
 * functions. A call first finds its class by name or from the instance, then Resolve picks the
 * member by kind, name, arguments and result type, and Run executes it and checks what it answers.
 * own_ holds the addresses of this bridge's classes, and handles whose class is not among them are
 * refused. A failed lookup reaches the caller as android::JavaException; a class registered twice
 * is a std::invalid_argument instead.
 */
#include "sdk/android/desktop_bridge.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace desktop_android {

namespace {

constexpr const char* kNoSuchMethod = "java.lang.NoSuchMethodError";
constexpr const char* kNoSuchField = "java.lang.NoSuchFieldError";

// The Java type a value is of; a text may be null, as Java's may.
Type TypeOfValue(const Value& value) {
    // In the order of Value's alternatives, as index() picks the entry; a change to the variant
    // must be made here too.
    constexpr Type kTypes[] = {Type::Void,  Type::Boolean, Type::Int,    Type::Long,
                               Type::Float, Type::Double,  Type::String, Type::Object};
    return kTypes[value.index()];
}

Type TypeOfArgument(const Argument& argument) {
    // The same rule for Argument. A bare null shows as Object, though Accepts lets it pass for a
    // String too.
    constexpr Type kTypes[] = {Type::Object, Type::Boolean, Type::Int,    Type::Long,
                               Type::Float,  Type::Double,  Type::String, Type::Object};
    return kTypes[argument.index()];
}

// The arguments as a signature shows them, for the failure of a call that matched nothing.
// Only objects of `own` classes are named: another bridge's are not read.
std::vector<Parameter> AsGiven(Arguments arguments, const std::set<const JavaClass*>& own) {
    std::vector<Parameter> given;
    for (const Argument& argument : arguments) {
        Parameter parameter = Parameter::Of(TypeOfArgument(argument));
        if (const auto* object = std::get_if<Object>(&argument); object && !object->IsNull()) {
            const auto* instance = dynamic_cast<const Instance*>(object->reference());
            if (instance != nullptr && own.contains(&instance->javaClass())) {
                parameter.className = instance->javaClass().name();
            }
        }
        given.push_back(std::move(parameter));
    }
    return given;
}

bool IsField(JavaClass::Kind kind) {
    return kind == JavaClass::Kind::Field || kind == JavaClass::Kind::StaticField;
}

std::string_view KindName(JavaClass::Kind kind) {
    switch (kind) {
        case JavaClass::Kind::StaticMethod:
            return "static method";
        case JavaClass::Kind::Method:
            return "method";
        case JavaClass::Kind::StaticField:
            return "static field";
        case JavaClass::Kind::Field:
            return "field";
        case JavaClass::Kind::Constructor:
            return "constructor";
    }
    return "member";
}

// Runs a member's own code: a JavaException it raises goes to the caller as it is; any other
// failure becomes the RuntimeException the Java code would have thrown.
template <class Body>
Value Run(const JavaClass& javaClass, const JavaClass::Member& member, Body body) {
    Value result;
    try {
        result = body();
    } catch (const android::JavaException&) {
        // This handler stands ahead of the one for std::exception, so a JavaException keeps its
        // own Java class name.
        throw;
    } catch (const std::exception& error) {
        throw android::JavaException("java.lang.RuntimeException",
                                     javaClass.name() + "." + member.name + ": " + error.what());
    }
    // No conversion is made: an Int answered by a member registered as Long fails here, and a void
    // member must answer Value().
    if (TypeOfValue(result) != member.result) {
        throw android::JavaException(
            "", "the desktop class " + javaClass.name() + " answered " + member.name +
                    " with a result of another type than its signature gives");
    }
    return result;
}

}  // namespace

Instance& InstanceOf(const Object& handle) {
    // The handle is const; the Java object it holds may be changed by the calls made on it.
    const auto* instance = dynamic_cast<const Instance*>(handle.reference());
    // A null reference fails the cast too. Whether the instance belongs to this bridge is checked
    // by Own, not here.
    if (instance == nullptr) {
        throw android::JavaException("java.lang.IllegalArgumentException",
                                     "an object handle that the desktop Android bridge did not "
                                     "make");
    }
    return const_cast<Instance&>(*instance);
}

JavaClass& DesktopBridge::Register(JavaClass javaClass) {
    // Copied first, as javaClass is moved from in the next line.
    std::string name = javaClass.name();
    auto [it, added] = classes_.try_emplace(std::move(name), std::move(javaClass));
    if (!added) {
        throw std::invalid_argument("the desktop Android bridge has a class " + it->first +
                                    " already");
    }
    // own_ and the callers of Register keep this address, so classes_ must hold its elements in
    // place.
    own_.insert(&it->second);
    return it->second;
}

const JavaClass* DesktopBridge::Find(std::string_view className) const {
    const auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : &it->second;
}

bool DesktopBridge::IsAssignable(const JavaClass& javaClass, std::string_view wanted) const {
    if (wanted == "java.lang.Object" || javaClass.name() == wanted) return true;
    for (const std::string& supertype : javaClass.supertypes()) {
        // A supertype that is not registered still matches by its own name, but nothing above it
        // is known. If A names only B, and B names C, then A fits C only when B is registered.
        if (supertype == wanted) return true;
        // Class hierarchies are trees of a few levels; a registered supertype is searched on.
        if (const JavaClass* above = Find(supertype); above && IsAssignable(*above, wanted)) {
            return true;
        }
    }
    return false;
}

Instance& DesktopBridge::Own(const Object& handle) const {
    Instance& instance = InstanceOf(handle);
    // Compared by address, so a class of the same name in another bridge does not pass.
    if (!own_.contains(&instance.javaClass())) {
        throw android::JavaException("java.lang.IllegalArgumentException",
                                     "an object handle of another Android bridge than the one "
                                     "installed");
    }
    return instance;
}

const JavaClass& DesktopBridge::RequireClass(std::string_view className) const {
    if (const JavaClass* found = Find(className)) return *found;
    throw android::JavaException("java.lang.ClassNotFoundException",
                                 "no class " + std::string(className));
}

bool DesktopBridge::Accepts(const Parameter& parameter, const Argument& argument) const {
    if (std::holds_alternative<std::nullptr_t>(argument)) {
        // Null fits a text or an object, never a primitive.
        return parameter.type == Type::Object || parameter.type == Type::String;
    }
    if (const auto* object = std::get_if<Object>(&argument)) {
        // A null Object handle fits any object parameter but, unlike nullptr, no text.
        if (parameter.type != Type::Object) return false;
        if (object->IsNull()) return true;
        // Own throws for a foreign handle, so the call ends with IllegalArgumentException and not
        // with a missing method.
        return IsAssignable(Own(*object).javaClass(), parameter.className);
    }
    if (std::holds_alternative<std::string>(argument)) {
        // A text fits an object parameter only if that is declared as java.lang.Object itself.
        return parameter.type == Type::String ||
               (parameter.type == Type::Object && parameter.className == "java.lang.Object");
    }
    // An exact match without Java's widening: an Int does not fit a Long parameter, so
    // updateWaitTime needs a 64-bit argument.
    return TypeOfArgument(argument) == parameter.type;
}

const JavaClass::Member& DesktopBridge::Resolve(const JavaClass& javaClass, Kind kind,
                                                std::string_view name, Arguments arguments,
                                                Type result) const {
    std::vector<const JavaClass*> search{&javaClass};
    // Breadth first, so a nearer class is searched before those above it. The index stays valid
    // while push_back grows the vector, where an iterator would not. Constructors are not
    // inherited, so for them only the class itself is searched.
    for (std::size_t i = 0; i < search.size() && kind != Kind::Constructor; ++i) {
        for (const std::string& supertype : search[i]->supertypes()) {
            if (const JavaClass* above = Find(supertype)) search.push_back(above);
        }
    }
    for (const JavaClass* candidate : search) {
        for (const Member* member : candidate->Declared(kind, name)) {
            // The result type is part of the match, as in a JNI signature. Field lookups pass no
            // arguments, so they find only members without parameters.
            if (member->result != result || member->parameters.size() != arguments.size()) {
                continue;
            }
            bool matches = true;
            for (std::size_t i = 0; i < arguments.size() && matches; ++i) {
                matches = Accepts(member->parameters[i], arguments[i]);
            }
            // The first fit wins; no more specific overload is looked for.
            if (matches) return *member;
        }
    }
    const std::string asked = IsField(kind)
                                  ? std::string(name) + " of type " + std::string(TypeName(result))
                                  : ShowSignature(name, AsGiven(arguments, own_), result);
    throw android::JavaException(
        IsField(kind) ? kNoSuchField : kNoSuchMethod,
        "no " + std::string(KindName(kind)) + " " + asked + " in " + javaClass.name());
}

Object DesktopBridge::NewObject(std::string_view className, Arguments arguments) {
    const JavaClass& javaClass = RequireClass(className);
    // Constructors are looked up under this name with an Object result, so they have to be
    // registered that way.
    const Member& constructor =
        Resolve(javaClass, Kind::Constructor, "<init>", arguments, Type::Object);
    // Wrapped as a Value holding an Object, which passes Run's type check and lets the std::get
    // below succeed.
    const Value made = Run(javaClass, constructor,
                           [&] { return Value(Object(constructor.constructor(arguments))); });
    return std::get<Object>(made);
}

Value DesktopBridge::CallStaticMethod(std::string_view className, std::string_view method,
                                      Type returns, Arguments arguments) {
    const JavaClass& javaClass = RequireClass(className);
    const Member& member = Resolve(javaClass, Kind::StaticMethod, method, arguments, returns);
    return Run(javaClass, member, [&] { return member.staticMethod(arguments); });
}

Value DesktopBridge::CallMethod(const Object& target, std::string_view method, Type returns,
                                Arguments arguments) {
    Instance& self = Own(target);
    // The search starts at the object's own class, so an override there is found before the
    // inherited method.
    const Member& member = Resolve(self.javaClass(), Kind::Method, method, arguments, returns);
    return Run(self.javaClass(), member, [&] { return member.method(self, arguments); });
}

Value DesktopBridge::GetStaticField(std::string_view className, std::string_view field, Type type) {
    const JavaClass& javaClass = RequireClass(className);
    const Member& member = Resolve(javaClass, Kind::StaticField, field, {}, type);
    return Run(javaClass, member, [&] { return member.staticField(); });
}

Value DesktopBridge::GetStaticFieldOf(const Object& instance, std::string_view field, Type type) {
    // For callers that hold an object and not its class name; from here on the lookup is that of
    // GetStaticField.
    const JavaClass& javaClass = Own(instance).javaClass();
    const Member& member = Resolve(javaClass, Kind::StaticField, field, {}, type);
    return Run(javaClass, member, [&] { return member.staticField(); });
}

Value DesktopBridge::GetField(const Object& target, std::string_view field, Type type) {
    const Instance& self = Own(target);
    const Member& member = Resolve(self.javaClass(), Kind::Field, field, {}, type);
    return Run(self.javaClass(), member, [&] { return member.field(self); });
}

}  // namespace desktop_android
