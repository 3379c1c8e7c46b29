#pragma once
// Reading the content tables of assets/ that the gameplay scene is built from: a size-capped,
// non-throwing parse, and typed reads that report a value of the wrong type and keep the
// built-in one, so that a damaged table never stops the game.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine.h"

namespace content::table {

// The parsed table from the assets folder, or null (with the reason logged).
nlohmann::json Read(const std::string& fileName);

// Leaves `into` alone when `key` is missing or of the wrong type (the latter is reported).
template <class T>
void Get(const nlohmann::json& object, const char* key, T& into) {
    if (!object.is_object() || !object.contains(key)) return;
    try {
        into = object.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::LogError(std::string("Content table value '") + key + "' has the wrong type");
    }
}

// [x, y, z], [x, z] (y stays) or [r, g, b(, a)]: arrays of numbers of the expected length.
void GetVector3(const nlohmann::json& object, const char* key, engine::Vector3& into);
void GetPoint2(const nlohmann::json& object, const char* key, float& x, float& z);
void GetColor(const nlohmann::json& object, const char* key, engine::Color& into);

}  // namespace content::table
