#include "content/assets.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace content {

namespace {

constexpr std::uintmax_t kMaxTableBytes = 1024 * 1024;

// The parsed table, or null (with the reason logged) when it can't be read.
nlohmann::json ReadTable(const std::string& name) {
    const auto file = AssetsFolder() / name;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxTableBytes) {
        engine::LogError("Content table " + file.string() + " can't be read" +
                         (error ? ": " + error.message() : ": too large"));
        return nullptr;
    }
    std::ifstream in(file);
    auto table = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (table.is_discarded()) {
        engine::LogError("Content table " + file.string() + " is not valid JSON");
        return nullptr;
    }
    return table;
}

template <class T>
void Read(const nlohmann::json& object, const char* key, T& into) {
    if (!object.is_object() || !object.contains(key)) return;
    try {
        into = object.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::LogError(std::string("Content table value '") + key + "' has the wrong type");
    }
}

// Brings a value from the table into [low, high], reporting a value that was outside.
template <class T>
void Limit(T& value, T low, T high, const std::string& what) {
    if (value >= low && value <= high) return;
    engine::LogError("Content table value " + what + " is out of range");
    value = value < low ? low : high;
}

}  // namespace

std::filesystem::path AssetsFolder() {
    if (const char* folder = std::getenv("HUNT_ASSETS"); folder && *folder) return folder;
    return HUNT_ASSETS_DIR;
}

MenuTable LoadMenuTable() {
    MenuTable menu;
    const auto table = ReadTable("menu.json");
    if (table.is_null()) return menu;
    Read(table, "privacyLink", menu.privacyLink);
    Read(table, "moreAppsLink", menu.moreAppsLink);
    Read(table, "rateLink", menu.rateLink);
    Read(table, "musicClip", menu.musicClip);
    Read(table, "soundClip", menu.soundClip);
    Read(table, "musicVolume", menu.musicVolume);
    Read(table, "soundVolume", menu.soundVolume);
    return menu;
}

std::vector<LevelEntry> LoadLevelTable() {
    std::vector<LevelEntry> levels;
    const auto table = ReadTable("levels.json");
    if (table.is_object() && table.contains("levels") && table["levels"].is_array()) {
        for (const auto& row : table["levels"]) {
            LevelEntry level;
            Read(row, "animals", level.animals);
            Read(row, "reward", level.reward);
            Read(row, "species", level.species);
            Read(row, "instruction", level.instruction);
            levels.push_back(level);
        }
    }
    if (levels.empty()) {
        engine::LogError("The level table holds no levels; the game offers one built-in level");
        levels.push_back({});
    }
    return levels;
}

std::vector<GunEntry> LoadGunTable() {
    std::vector<GunEntry> guns;
    const auto table = ReadTable("guns.json");
    if (table.is_object() && table.contains("guns") && table["guns"].is_array()) {
        for (const auto& row : table["guns"]) {
            GunEntry gun;
            Read(row, "name", gun.name);
            Read(row, "price", gun.price);
            Read(row, "damage", gun.damage);
            Read(row, "accuracy", gun.accuracy);
            Read(row, "fireRate", gun.fireRate);
            Read(row, "slot", gun.slot);
            const std::string which = "of gun " + std::to_string(guns.size());
            // A negative price would pay the buyer.
            Limit(gun.price, 0, std::numeric_limits<int>::max(), "'price' " + which);
            Limit(gun.damage, 0.0f, 1.0f, "'damage' " + which);
            Limit(gun.accuracy, 0.0f, 1.0f, "'accuracy' " + which);
            Limit(gun.fireRate, 0.0f, 1.0f, "'fireRate' " + which);
            guns.push_back(gun);
        }
    }
    if (guns.empty()) {
        engine::LogError("The gun table holds no guns; the game offers one built-in gun");
        guns.push_back({});
    }
    return guns;
}

}  // namespace content
