// The content tables as a hostile author may write them: every number is checked against its
// field's range and every list against its cap, a table that breaks one is refused with one line
// naming the file, the entry and the field, and the game builds its scenes on the built-in table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/animals.h"
#include "content/assets.h"
#include "content/json_table.h"
#include "content/world_builder.h"
#include "game/damage_manager.h"
#include "game/game_manage.h"
#include "platform/fps_kit.h"
#include "platform/json.h"
#include "support/edited_assets.h"
#include "support/game_run.h"

namespace {

using testing_support::EditedAssets;

TEST(ContentTables, TheShippedTablesAreWithinEveryRangeAndCap) {
    const auto text = [](const char* file) { return content::table::ReadText(file).value(); };
    const auto menu = content::ReadMenuTable(text("menu.json"));
    EXPECT_TRUE(menu) << menu.error();
    const auto levels = content::ReadLevelTable(text("levels.json"));
    EXPECT_TRUE(levels) << levels.error();
    const auto guns = content::ReadGunTable(text("guns.json"));
    EXPECT_TRUE(guns) << guns.error();
    const auto species = content::ReadSpeciesTable(text("animals.json"));
    EXPECT_TRUE(species) << species.error();
    const auto world = content::ReadWorldTable(text("world.json"));
    EXPECT_TRUE(world) << world.error();
}

TEST(ContentTables, TheTablesAdapterSeesNumbersAsTheJsonDoorDoes) {
    for (const char* text :
         {"5", "5.0", "-3", "2.5", "4294967301", "9223372036854775808", "18446744073709551616",
          "1e97", R"("5")", "true", "null", "[5]", "{}"}) {
        SCOPED_TRACE(text);
        const engine::OutsideValue door = json::Parse(text)->AsOutside();
        const engine::OutsideValue table = content::table::Outside(nlohmann::json::parse(text));
        EXPECT_EQ(table.kind(), door.kind());
        EXPECT_EQ(table.number(), door.number());
        EXPECT_EQ(table.exact(), door.exact());
        EXPECT_EQ(table.Shown(), door.Shown());
    }
}

nlohmann::json Hills(int count) {
    nlohmann::json hills = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        hills.push_back({{"at", {i % 50 * 40 - 1000, i / 50 * 40 - 1000}}, {"radius", 60}});
    }
    return hills;
}

TEST(ContentTables, ABrokenTableIsRefusedWithOneLineAndTheScenesBuildOnTheBuiltInOne) {
    struct Case {
        const char* file;
        EditedAssets::Edits edits;
        std::vector<std::string> scenes;
        std::string error;  // the line logged at each load
    };
    const std::string gun3 = R"(guns.json: gun 3 ("Assault Rifle"): )";
    const std::string builtInGun = "; the game offers one built-in gun";
    const std::string cells = R"(world.json: terrain: "size" and "cellSize" must make at most )"
                              "65536 cells, not 4000 by 4000; the hunt is on a built-in ground";
    const Case cases[] = {
        // Was an overflow, then a write far out of the weapon order.
        {"guns.json",
         {{"/guns/3/slot", 2147483647}},
         {"GunSelection", "GamePlay"},
         gun3 + R"("slot" must be a whole number from 0 to 9, not 2147483647)" + builtInGun},
        // Was a weapon order of 10^8 slots: 3.9 GB.
        {"guns.json",
         {{"/guns/3/slot", 100000000}},
         {"GamePlay"},
         gun3 + R"("slot" must be a whole number from 0 to 9, not 100000000)" + builtInGun},
        // Was read as a price of 5.
        {"guns.json",
         {{"/guns/3/price", 4294967301u}},
         {"GunSelection"},
         gun3 + R"("price" must be a whole number from 0 to 1000000, not 4294967301)" + builtInGun},
        // Was paid as a debt on every completion.
        {"levels.json",
         {{"/levels/2/reward", -50}},
         {"LevelSelection", "GamePlay"},
         R"(levels.json: level 2: "reward" must be a whole number from 0 to 1000000, not -50; )"
         "the game offers one built-in level"},
        // Was a build that never finished: 16 million samples, each summing 2000 hills.
        {"world.json",
         {{"/terrain/size", {2000, 2000}}, {"/terrain/cellSize", 0.5}, {"/hills", Hills(2000)}},
         {"GamePlay"},
         cells},
        {"world.json",
         {{"/hills", Hills(2000)}},
         {"GamePlay"},
         R"(world.json: "hills" must have at most 64 entries, not 2000; )"
         "the hunt is on a built-in ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EditedAssets assets(c.file, c.edits);
        testing_support::GameRun run;
        for (const std::string& scene : c.scenes) {
            SCOPED_TRACE(scene);
            run.log().Clear();
            run.Open(scene);
            ASSERT_TRUE(run.IsActive(scene));
            EXPECT_EQ(run.log().Count(engine::LogLevel::Error, c.error), 1);
            if (scene != "GamePlay") continue;
            // The hunt is played on what the game fell back on: its animals come.
            auto* weapons = run.runtime().FindObjectOfType<fps_kit::PlayerWeapons>();
            ASSERT_NE(weapons, nullptr);
            EXPECT_LE(weapons->weaponOrder.size(), 10u);
            ASSERT_TRUE(run.Press("LevelStart"));
            run.Frame();
            EXPECT_FALSE(run.runtime().FindObjectsOfType<game::DamageManager>().empty());
        }
    }
}

TEST(ContentTables, EachTableIsReadOncePerRunAndAfreshByTheNext) {
    EditedAssets assets("guns.json", {{"/guns/1/price", 7}});
    const std::filesystem::path guns = content::AssetsFolder() / "guns.json";
    const std::string broken = "levels.json is no gun table";
    {
        testing_support::GameRun run;
        run.Open("GunSelection");
        ASSERT_EQ(content::LoadGunTable().at(1).price, 7);
        // Changed on disk while the game runs: this run keeps what it read.
        std::ofstream(guns) << broken;
        run.log().Clear();
        run.Open("GamePlay");
        run.Open("GunSelection");
        EXPECT_EQ(content::LoadGunTable().at(1).price, 7);
        EXPECT_EQ(run.log().Count(engine::LogLevel::Error, "guns.json"), 0);
    }
    testing_support::GameRun next;
    next.Open("GunSelection");
    EXPECT_EQ(content::LoadGunTable().size(), 1u);  // the built-in gun
    EXPECT_GE(next.log().Count(engine::LogLevel::Error, "guns.json is not valid JSON"), 1);
}

}  // namespace
