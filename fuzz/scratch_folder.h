#pragma once
// A folder for a fuzz target's files, one for the whole run, in memory where there is such a
// folder, as every input writes; removed when the run ends (a run that crashes leaves it, with
// the input that did it). And the whole of a file, to compare with what was written.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace fuzz_support {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& target) {
        namespace fs = std::filesystem;
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("hunt-fuzz-" + target + "-" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Puts the input's bytes in place as `file`, with no damaged copy of an earlier input beside it
// ("<file>.damaged"); returns them.
inline std::string PlantFile(const std::filesystem::path& file, const std::uint8_t* data,
                             std::size_t size) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(file).concat(".damaged"), ignored);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return bytes;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace fuzz_support
