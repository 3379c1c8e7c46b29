/*
 * Finds the assets folder and reads the menu, level and gun tables from their JSON text. Each Read
 * function takes text and returns either a full table or one error, so it can run without a file.
 * The matching Load function passes it to the shared loader along with a built-in table to use
 * instead.
 */
#include "content/assets.h"

#include <cstdlib>

#include "content/json_table.h"
#include "platform/engine.h"

namespace content {

std::filesystem::path AssetsFolder() {
    // An empty HUNT_ASSETS counts as unset; otherwise the current directory would silently become
    // the assets folder. Without it, the path fixed at build time is used.
    if (const char* folder = std::getenv("HUNT_ASSETS"); folder && *folder) return folder;
    return HUNT_ASSETS_DIR;
}

// The menu is a single object rather than a list of rows, so there is no empty table to refuse.
// The numbers are checked after the texts, and a bad one refuses the texts as well.
engine::Result<MenuTable> ReadMenuTable(std::string_view text) {
    const auto data = table::Parse(text, "menu.json");
    if (!data) return engine::Failure{data.error()};
    MenuTable menu;
    table::GetText(*data, "privacyLink", menu.privacyLink);
    table::GetText(*data, "moreAppsLink", menu.moreAppsLink);
    table::GetText(*data, "rateLink", menu.rateLink);
    table::GetText(*data, "moreAppsListUrl", menu.moreAppsListUrl);
    table::GetText(*data, "crossPromoBuiltIn", menu.crossPromoBuiltIn);
    table::GetText(*data, "musicClip", menu.musicClip);
    table::GetText(*data, "soundClip", menu.soundClip);
    if (auto read = table::ReadFields(*data, kMenuFields, menu, "menu.json"); !read) {
        return engine::Failure{read.error()};
    }
    return menu;
}

engine::Result<std::vector<LevelEntry>> ReadLevelTable(std::string_view text) {
    const auto data = table::Parse(text, "levels.json");
    if (!data) return engine::Failure{data.error()};
    const auto rows = table::List(*data, "levels", kMaxLevels, "levels.json");
    if (!rows) return engine::Failure{rows.error()};
    std::vector<LevelEntry> levels;
    for (const auto& row : **rows) {
        LevelEntry level;
        table::GetText(row, "species", level.species);
        table::GetText(row, "instruction", level.instruction);
        // Each earlier row was stored, or reading would have ended, so the number of levels so far
        // is the index of this row.
        const std::string where = "levels.json: " + table::Entry("level", levels.size());
        if (auto read = table::ReadFields(row, kLevelFields, level, where); !read) {
            return engine::Failure{read.error()};
        }
        levels.push_back(level);
    }
    // An empty list is an error rather than an empty result, so that LoadLevelTable can fall back
    // to its built-in level.
    if (levels.empty()) return engine::Failure{"levels.json: the level table holds no levels"};
    return levels;
}

engine::Result<std::vector<GunEntry>> ReadGunTable(std::string_view text) {
    const auto data = table::Parse(text, "guns.json");
    if (!data) return engine::Failure{data.error()};
    const auto rows = table::List(*data, "guns", kMaxGuns, "guns.json");
    if (!rows) return engine::Failure{rows.error()};
    std::vector<GunEntry> guns;
    for (const auto& row : **rows) {
        GunEntry gun;
        table::GetText(row, "name", gun.name);
        const std::string where = "guns.json: " + table::Entry("gun", guns.size(), row);
        // One gun with a number out of range refuses the whole table; guns already read are
        // discarded with it.
        if (auto read = table::ReadFields(row, kGunFields, gun, where); !read) {
            return engine::Failure{read.error()};
        }
        guns.push_back(gun);
    }
    if (guns.empty()) return engine::Failure{"guns.json: the gun table holds no guns"};
    return guns;
}

MenuTable LoadMenuTable() {
    return table::Load("menu.json", ReadMenuTable, "the menus use their built-in links and sounds",
                       MenuTable{});
}

std::vector<LevelEntry> LoadLevelTable() {
    // The fallback holds one default LevelEntry and is not an empty list, so code that takes the
    // first level has one. LoadGunTable does the same with its default gun.
    return table::Load("levels.json", ReadLevelTable, "the game offers one built-in level",
                       std::vector<LevelEntry>{LevelEntry{}});
}

std::vector<GunEntry> LoadGunTable() {
    return table::Load("guns.json", ReadGunTable, "the game offers one built-in gun",
                       std::vector<GunEntry>{GunEntry{}});
}

}  // namespace content
