/*
 * Makes a folder that no other run shares, deletes it with its contents at the end, and reads
 * files back whole or line by line.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("hunt-test-" + std::to_string(entropy()));
        std::error_code error;
        // False for a name already taken, so the loop draws another.
        if (std::filesystem::create_directory(path_, error)) return;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // With an error_code, a failed removal can't throw out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace testing_support
