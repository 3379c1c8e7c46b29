#include "sdk/android/java_class.h"

#include <utility>

namespace desktop_android {

std::string_view TypeName(Type type) {
    switch (type) {
        case Type::Void:
            return "void";
        case Type::Boolean:
            return "boolean";
        case Type::Int:
            return "int";
        case Type::Long:
            return "long";
        case Type::Float:
            return "float";
        case Type::Double:
            return "double";
        case Type::String:
            return "java.lang.String";
        case Type::Object:
            return "java.lang.Object";
    }
    return "?";
}

std::string ShowSignature(std::string_view member, const std::vector<Parameter>& parameters,
                          Type result) {
    std::string shown(member);
    shown += '(';
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) shown += ", ";
        const Parameter& parameter = parameters[i];
        shown += parameter.type == Type::Object && !parameter.className.empty()
                     ? std::string_view(parameter.className)
                     : TypeName(parameter.type);
    }
    shown += ") -> ";
    shown += TypeName(result);
    return shown;
}

JavaClass::JavaClass(std::string name, std::vector<std::string> supertypes)
    : name_(std::move(name)), supertypes_(std::move(supertypes)) {}

JavaClass::Member& JavaClass::Add(Kind kind, std::string name, Type result,
                                  std::vector<Parameter> parameters) {
    Member& member = members_.emplace_back(kind, Member{}).second;
    member.name = std::move(name);
    member.result = result;
    member.parameters = std::move(parameters);
    return member;
}

JavaClass& JavaClass::AddStaticMethod(std::string name, Type result,
                                      std::vector<Parameter> parameters, StaticMethodBody body) {
    Add(Kind::StaticMethod, std::move(name), result, std::move(parameters)).staticMethod =
        std::move(body);
    return *this;
}

JavaClass& JavaClass::AddMethod(std::string name, Type result, std::vector<Parameter> parameters,
                                MethodBody body) {
    Add(Kind::Method, std::move(name), result, std::move(parameters)).method = std::move(body);
    return *this;
}

JavaClass& JavaClass::AddStaticField(std::string name, Type type, StaticFieldBody body) {
    Add(Kind::StaticField, std::move(name), type, {}).staticField = std::move(body);
    return *this;
}

JavaClass& JavaClass::AddField(std::string name, Type type, FieldBody body) {
    Add(Kind::Field, std::move(name), type, {}).field = std::move(body);
    return *this;
}

JavaClass& JavaClass::AddConstructor(std::vector<Parameter> parameters, ConstructorBody body) {
    Add(Kind::Constructor, "<init>", Type::Object, std::move(parameters)).constructor =
        std::move(body);
    return *this;
}

std::vector<const JavaClass::Member*> JavaClass::Declared(Kind kind, std::string_view name) const {
    std::vector<const Member*> found;
    for (const auto& [memberKind, member] : members_) {
        if (memberKind == kind && member.name == name) found.push_back(&member);
    }
    return found;
}

std::optional<std::string> TextAt(Arguments arguments, std::size_t index) {
    if (const auto* text = std::get_if<std::string>(&arguments[index])) return *text;
    return std::nullopt;
}

Object ObjectAt(Arguments arguments, std::size_t index) {
    if (const auto* object = std::get_if<Object>(&arguments[index])) return *object;
    return Object();
}

}  // namespace desktop_android
