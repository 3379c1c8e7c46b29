#pragma once
// The shipped content tables copied to a folder of their own, one of them edited, and read by the
// game (HUNT_ASSETS) while the fixture lives. The program must link the content.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/assets.h"
#include "support/temp_folder.h"

namespace testing_support {

class EditedAssets {
  public:
    // Each edit puts a value at a JSON pointer of `file`: {"/guns/3/slot", 2147483647}.
    using Edits = std::vector<std::pair<std::string, nlohmann::json>>;

    EditedAssets(const std::string& file, const Edits& edits) {
        const std::filesystem::path shipped = content::AssetsFolder();
        // The levels' decoration tables are in a folder of their own.
        std::filesystem::copy(shipped, folder_.path(), std::filesystem::copy_options::recursive);
        nlohmann::json table = nlohmann::json::parse(std::ifstream(shipped / file));
        for (const auto& [pointer, value] : edits) {
            table[nlohmann::json::json_pointer(pointer)] = value;
        }
        std::ofstream(folder_.path() / file) << table.dump();
        ::setenv("HUNT_ASSETS", folder_.path().c_str(), 1);
    }
    ~EditedAssets() { ::unsetenv("HUNT_ASSETS"); }
    EditedAssets(const EditedAssets&) = delete;
    EditedAssets& operator=(const EditedAssets&) = delete;

  private:
    TempFolder folder_;
};

}  // namespace testing_support
