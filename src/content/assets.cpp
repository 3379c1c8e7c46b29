#include "content/assets.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/json_table.h"
#include "platform/engine.h"

namespace content {

namespace {

using table::Get;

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
    const auto data = table::Read("menu.json");
    if (data.is_null()) return menu;
    Get(data, "privacyLink", menu.privacyLink);
    Get(data, "moreAppsLink", menu.moreAppsLink);
    Get(data, "rateLink", menu.rateLink);
    Get(data, "musicClip", menu.musicClip);
    Get(data, "soundClip", menu.soundClip);
    Get(data, "musicVolume", menu.musicVolume);
    Get(data, "soundVolume", menu.soundVolume);
    return menu;
}

std::vector<LevelEntry> LoadLevelTable() {
    std::vector<LevelEntry> levels;
    const auto data = table::Read("levels.json");
    if (data.is_object() && data.contains("levels") && data["levels"].is_array()) {
        for (const auto& row : data["levels"]) {
            LevelEntry level;
            Get(row, "animals", level.animals);
            Get(row, "reward", level.reward);
            Get(row, "species", level.species);
            Get(row, "instruction", level.instruction);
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
    const auto data = table::Read("guns.json");
    if (data.is_object() && data.contains("guns") && data["guns"].is_array()) {
        for (const auto& row : data["guns"]) {
            GunEntry gun;
            Get(row, "name", gun.name);
            Get(row, "price", gun.price);
            Get(row, "damage", gun.damage);
            Get(row, "accuracy", gun.accuracy);
            Get(row, "fireRate", gun.fireRate);
            Get(row, "slot", gun.slot);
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
