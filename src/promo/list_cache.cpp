#include "promo/list_cache.h"

#include <algorithm>

namespace Quorvex::Promo {

CacheStep ChooseCacheStep(bool cacheExists, std::optional<std::int32_t> currentVersion,
                          std::int32_t newVersion) {
    if (!cacheExists) return CacheStep::FirstTimeLoad;
    if (currentVersion && newVersion <= *currentVersion) return CacheStep::NotNew;
    return CacheStep::Replace;
}

void DeleteIconsBeyond(const PromoFiles& files, std::int32_t newCount, std::int32_t oldCount) {
    for (std::int32_t index = std::max(newCount, 0); index < oldCount; ++index) {
        files.DeleteImage(index);
    }
}

engine::Routine DownloadIcon(std::optional<std::string> address, const PromoFiles& files,
                             std::int32_t index, std::string logPrefix,
                             std::shared_ptr<RoutineResult> outcome) {
    outcome->result = false;
    if (!address) {
        engine::LogError(logPrefix + "WWW error: app " + std::to_string(index) +
                         " has no icon address");
        co_return;
    }
    engine::DownloadLimits limits;
    limits.maxBytes = engine::kIconBytes;
    const engine::Task<std::string> download =
        engine::Runtime::Current().web().Download(*address, limits);
    co_await engine::WaitForTask(download);
    const std::optional<std::string> bytes = download.Result();
    if (!bytes) {
        engine::LogError(logPrefix + "WWW error: " + download.Error());
        co_return;
    }
    if (auto picture = engine::DecodePicture(*bytes); !picture) {
        engine::LogError(logPrefix + "icon " + std::to_string(index) + ": " + picture.error());
        co_return;
    }
    outcome->result = files.WriteImage(index, *bytes, logPrefix);
}

}  // namespace Quorvex::Promo
