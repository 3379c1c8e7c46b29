#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// fixture goes away, and reading back the files a test finds in it.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The whole of `file`, byte for byte; empty when it can't be read.
std::string ReadFile(const std::filesystem::path& file);
// The lines of `file`, without their line ends; none when it can't be read.
std::vector<std::string> ReadLines(const std::filesystem::path& file);

}  // namespace testing_support
