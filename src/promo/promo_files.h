#pragma once
// The files a promotion list keeps in the data folder: the accepted list text and one icon per app,
// named by the app's position ("<prefix><index>.png"), never by anything the list says, so that no
// list can name a file outside the folder. Both the cross promotion and the more-apps page use it,
// each with its own names.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quorvex::Promo {

class PromoFiles {
  public:
    PromoFiles(std::string cacheFileName, std::string iconPrefix);

    std::filesystem::path GetSettingsFilePath() const;
    // A regular file (not a directory or anything else planted under the name).
    bool ConfigFileExists() const;
    // The cache's text, or none when it is missing or can't be read (logged with `logPrefix`).
    std::optional<std::string> ReadConfig(const std::string& logPrefix) const;
    // Replaces the cache atomically; false, logged with `logPrefix`, when it could not be.
    bool WriteConfig(const std::string& text, const std::string& logPrefix) const;

    std::filesystem::path GetImagePath(std::int32_t index) const;
    bool WriteImage(std::int32_t index, const std::string& bytes,
                    const std::string& logPrefix) const;
    void DeleteImage(std::int32_t index) const;
    // The icon as a sprite name the interface can show, or empty when the file is missing or is
    // no image the engine decodes.
    std::string GetSprite(std::int32_t index) const;

  private:
    std::string cacheFileName_;
    std::string iconPrefix_;
};

}  // namespace Quorvex::Promo
