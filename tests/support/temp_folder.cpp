#include "support/temp_folder.h"

#include <random>
#include <string>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("hunt-test-" + std::to_string(entropy()));
        std::error_code error;
        if (std::filesystem::create_directory(path_, error)) return;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
