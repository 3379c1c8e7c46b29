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

JavaClass& JavaClass::Add(Kind kind, Member member) {
    members_.emplace_back(kind, std::move(member));
    return *this;
}

JavaClass& JavaClass::AddStaticMethod(std::string name, Type result,
                                      std::vector<Parameter> parameters, StaticMethodBody body) {
    Member member;
    member.name = std::move(name);
    member.result = result;
    member.parameters = std::move(parameters);
    member.staticMethod = std::move(body);
    return Add(Kind::StaticMethod, std::move(member));
}

JavaClass& JavaClass::AddMethod(std::string name, Type result, std::vector<Parameter> parameters,
                                MethodBody body) {
    Member member;
    member.name = std::move(name);
    member.result = result;
    member.parameters = std::move(parameters);
    member.method = std::move(body);
    return Add(Kind::Method, std::move(member));
}

JavaClass& JavaClass::AddStaticField(std::string name, Type type, StaticFieldBody body) {
    Member member;
    member.name = std::move(name);
    member.result = type;
    member.staticField = std::move(body);
    return Add(Kind::StaticField, std::move(member));
}

JavaClass& JavaClass::AddField(std::string name, Type type, FieldBody body) {
    Member member;
    member.name = std::move(name);
    member.result = type;
    member.field = std::move(body);
    return Add(Kind::Field, std::move(member));
}

JavaClass& JavaClass::AddConstructor(std::vector<Parameter> parameters, ConstructorBody body) {
    Member member;
    member.name = "<init>";
    member.result = Type::Object;
    member.parameters = std::move(parameters);
    member.constructor = std::move(body);
    return Add(Kind::Constructor, std::move(member));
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
