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

MenuTable LoadMenuTable();
std::vector<LevelEntry> LoadLevelTable();

}  // namespace content
