#pragma once
// The content tables in assets/: designers change these, not code. Each table is read when a
// scene is built; a missing or damaged table is reported and replaced by built-in values, so a
// broken file never stops the game.

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// $HUNT_ASSETS when set, else the assets folder the game was built with.
std::filesystem::path AssetsFolder();

struct MenuTable {
    std::string privacyLink = "https://halvane.example/privacy";
    std::string moreAppsLink = "https://play.google.com/store/apps/developer?id=Halvane";
    std::string rateLink = "market://details?id=com.halvane.hunt";
    std::string musicClip = "menu_music";
    std::string soundClip = "menu_click";
    float musicVolume = 0.6f;  // the scene's built-in volumes, before settings are opened
    float soundVolume = 1.0f;
};

struct LevelEntry {
    int animals = 1;
    int reward = 100;
    std::string species;
    std::string instruction;
};

// One gun of the gun screen, in gun index order. `slot` is the gun's place in the first-person
// kit's weapon order: the slot the kit grants when this gun is taken into the hunt.
struct GunEntry {
    std::string name = "Hunting Rifle";
    int price = 0;        // coins; never below 0
    float damage = 0.5f;  // 0.0 to 1.0, for the statistic bars
    float accuracy = 0.5f;
    float fireRate = 0.5f;
    int slot = 5;
};

MenuTable LoadMenuTable();
std::vector<LevelEntry> LoadLevelTable();
// At least one gun: an empty or damaged table yields the built-in gun. Values out of range are
// reported and brought into range.
std::vector<GunEntry> LoadGunTable();

}  // namespace content
