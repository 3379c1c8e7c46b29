/*
 * Maps a list's cache and its icons to paths in the application's data folder and reads, writes
 * and deletes them there. Failures come back as false, none or an empty string, and the reads and
 * writes that take a log prefix also log them.
 */
#include "promo/promo_files.h"

#include <system_error>

#include "platform/engine.h"

namespace Quorvex::Promo {

namespace {

// Asked of the current runtime on each call, so no path is kept in a PromoFiles object, which may
// be a long-lived static.
const std::filesystem::path& DataFolder() {
    return engine::Runtime::Current().application().dataFolder();
}

}  // namespace

PromoFiles::PromoFiles(std::string cacheFileName, std::string iconPrefix)
    : cacheFileName_(std::move(cacheFileName)), iconPrefix_(std::move(iconPrefix)) {}

std::filesystem::path PromoFiles::GetSettingsFilePath() const {
    return DataFolder() / cacheFileName_;
}

bool PromoFiles::ConfigFileExists() const {
    std::error_code error;
    // With the error_code form, a check that fails counts as no file instead of throwing.
    return std::filesystem::is_regular_file(GetSettingsFilePath(), error);
}

std::optional<std::string> PromoFiles::ReadConfig(const std::string& logPrefix) const {
    const auto path = GetSettingsFilePath();
    // The size cap and the refusal of links also apply to the cache, although the program writes
    // it itself.
    auto text = engine::ReadCapped(path, engine::kDescriptorBytes, engine::Links::Refuse);
    if (!text) {
        engine::LogError(logPrefix + "cache " + path.string() + ": " + text.error());
        return std::nullopt;
    }
    return std::move(text).value();
}

bool PromoFiles::WriteConfig(const std::string& text, const std::string& logPrefix) const {
    const engine::Status written = engine::WriteAtomically(GetSettingsFilePath(), text);
    if (!written) engine::LogError(logPrefix + written.error());
    return written.ok();
}

std::filesystem::path PromoFiles::GetImagePath(std::int32_t index) const {
    // Index 3 with the prefix "MoreAppIcon_" gives "MoreAppIcon_3.png".
    return DataFolder() / (iconPrefix_ + std::to_string(index) + ".png");
}

bool PromoFiles::WriteImage(std::int32_t index, const std::string& bytes,
                            const std::string& logPrefix) const {
    const engine::Status written = engine::WriteAtomically(GetImagePath(index), bytes);
    if (!written) engine::LogError(logPrefix + written.error());
    return written.ok();
}

void PromoFiles::DeleteImage(std::int32_t index) const {
    std::error_code error;
    const auto path = GetImagePath(index);
    // A missing icon is no error, and a directory under that name is left alone.
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}

std::string PromoFiles::GetSprite(std::int32_t index) const {
    const auto path = GetImagePath(index);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    auto bytes = engine::ReadCapped(path, engine::kIconBytes, engine::Links::Refuse);
    if (!bytes) return {};
    auto picture = engine::DecodePicture(*bytes);
    if (!picture) return {};
    // The sprite goes by its bare file name, so the same index gives the same name each time, and
    // lists with different prefixes do not collide.
    return engine::Runtime::Current().pictures().Put(path.filename().string(),
                                                     std::move(picture).value());
}

}  // namespace Quorvex::Promo
