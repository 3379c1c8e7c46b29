#pragma once
// The content tables in assets/: designers change these, not code. Each table is read once per
// run, when the first scene that uses it is built; a missing or damaged table is reported and
// replaced by built-in values, so a broken file never stops the game (content/json_table.h says
// how; docs/content-tables.md lists every field with its range and every list with its cap).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/table_fields.h"

namespace content {

// $HUNT_ASSETS when set, else the assets folder the game was built with.
std::filesystem::path AssetsFolder();

struct MenuTable {
    std::string privacyLink = "https://halvane.example/privacy";
    std::string moreAppsLink = "https://play.google.com/store/apps/developer?id=Halvane";
    std::string rateLink = "market://details?id=com.halvane.hunt";
    // The more-apps page's downloaded list (--more-apps-url overrides it).
    std::string moreAppsListUrl = "http://127.0.0.1:8765/more-apps.json";
    // The cross promotion's built-in descriptor, a file of the assets; empty: none.
    std::string crossPromoBuiltIn = "cross-promo.example.json";
    std::string musicClip = "menu_music";
    std::string soundClip = "menu_click";
    float musicVolume = 0.6f;  // the scene's built-in volumes, before settings are opened
    float soundVolume = 1.0f;
};

inline constexpr table::Field<MenuTable> kMenuFields[] = {
    {"musicVolume", &MenuTable::musicVolume, 0, 1},
    {"soundVolume", &MenuTable::soundVolume, 0, 1},
};

struct LevelEntry {
    int animals = 1;
    int reward = 100;
    std::string species;
    std::string instruction;
};

// The level screen lays its buttons out in rows of five that share the screen's height: beyond
// six rows they would be too small to press.
inline constexpr std::size_t kMaxLevels = 30;
// Coins, per completion and per gun: far above any balance a player earns in play, and far below
// what the stored balance can hold.
inline constexpr int kMaxCoins = 1000000;
// Animals of one level, at once; each takes a spawn point of the world.
inline constexpr int kMaxLevelAnimals = 50;

inline constexpr table::Field<LevelEntry> kLevelFields[] = {
    {"animals", &LevelEntry::animals, 1, kMaxLevelAnimals},
    {"reward", &LevelEntry::reward, 0, kMaxCoins},
};

// One gun of the gun screen, in gun index order. `slot` is the gun's place in the first-person
// kit's weapon order: the slot the kit grants when this gun is taken into the hunt.
struct GunEntry {
    std::string name = "Hunting Rifle";
    int price = 0;        // coins
    float damage = 0.5f;  // for the statistic bars
    float accuracy = 0.5f;
    float fireRate = 0.5f;
    int slot = 5;
};

inline constexpr std::size_t kMaxGuns = 32;
// The first-person kit's weapon order has ten slots, one per number key.
inline constexpr int kLastGunSlot = 9;

inline constexpr table::Field<GunEntry> kGunFields[] = {
    {"price", &GunEntry::price, 0, kMaxCoins},  // a negative price would pay the buyer
    {"damage", &GunEntry::damage, 0, 1},       {"accuracy", &GunEntry::accuracy, 0, 1},
    {"fireRate", &GunEntry::fireRate, 0, 1},   {"slot", &GunEntry::slot, 0, kLastGunSlot},
};

// Each table from its text, or one line naming the file and what is wrong with it; the loaders
// below read the file and fall back on the built-in table.
engine::Result<MenuTable> ReadMenuTable(std::string_view text);
engine::Result<std::vector<LevelEntry>> ReadLevelTable(std::string_view text);
engine::Result<std::vector<GunEntry>> ReadGunTable(std::string_view text);

MenuTable LoadMenuTable();
// At least one level: an empty or refused table yields the built-in level.
std::vector<LevelEntry> LoadLevelTable();
// At least one gun: an empty or refused table yields the built-in gun.
std::vector<GunEntry> LoadGunTable();

}  // namespace content
