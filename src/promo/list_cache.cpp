/*
 * Decides what a downloaded list does to the cache and fetches icons into it. AcceptDownloadedList
 * compares versions, removes surplus icons and writes the list; the caller then uses the returned
 * step to choose which icons DownloadIcon fetches. Icons are filed by position, so they are only
 * valid together with the list they were fetched for.
 */
#include "promo/list_cache.h"

#include <algorithm>
#include <set>

namespace Quorvex::Promo {

// With a cache and version 7 in use, a download of version 7 is NotNew and 8 is Replace. Without a
// cache file even version 6 is a first load, and with a file but no version in use any download
// replaces it.
CacheStep ChooseCacheStep(bool cacheExists, std::optional<std::int32_t> currentVersion,
                          std::int32_t newVersion) {
    if (!cacheExists) return CacheStep::FirstTimeLoad;
    if (currentVersion && newVersion <= *currentVersion) return CacheStep::NotNew;
    return CacheStep::Replace;
}

void DeleteIconsBeyond(const PromoFiles& files, std::int32_t newCount, std::int32_t oldCount) {
    // Going from 5 apps to 3 deletes icons 3 and 4; a list that is as long or longer deletes none.
    for (std::int32_t index = std::max(newCount, 0); index < oldCount; ++index) {
        files.DeleteImage(index);
    }
}

// The step doesn't depend on whether the write succeeds, so the new list is used in this run even
// if it couldn't be saved.
CacheStep AcceptDownloadedList(const PromoFiles& files, const std::string& text,
                               ListShape downloaded, std::optional<ListShape> current,
                               const std::string& logPrefix, bool logOn) {
    std::optional<std::int32_t> currentVersion;
    if (current) currentVersion = current->Version;
    const CacheStep step =
        ChooseCacheStep(files.ConfigFileExists(), currentVersion, downloaded.Version);
    switch (step) {
        case CacheStep::NotNew:
            if (logOn) engine::LogInfo(logPrefix + "Downloaded version is not new.");
            break;
        case CacheStep::Replace:
            // Positions the new list still has are left to the forced icon pass. Without a current
            // list the old count is unknown and nothing is deleted.
            if (current) DeleteIconsBeyond(files, downloaded.AppsCount, current->AppsCount);
            (void)files.WriteConfig(text, logPrefix);
            break;
        case CacheStep::FirstTimeLoad:
            if (logOn) engine::LogInfo(logPrefix + "First time file load");
            (void)files.WriteConfig(text, logPrefix);
            break;
    }
    return step;
}

namespace {

// Keeps the downloaded bytes as the icon of `index` if the engine can show them.
bool StoreIcon(const PromoFiles& files, std::int32_t index, const std::string& bytes,
               const std::string& logPrefix) {
    // Decoded only as a test: the file receives the bytes as downloaded, and a bad picture never
    // overwrites an existing icon.
    const auto picture = engine::DecodePicture(bytes);
    if (!picture) {
        engine::LogError(logPrefix + "icon " + std::to_string(index) + ": " + picture.error());
        return false;
    }
    return files.WriteImage(index, bytes, logPrefix);
}

// Icon addresses whose download failed in this run: each display pass asks again for the icons
// that are missing, and a server that stalls would otherwise cost its whole time-out every pass.
engine::PerRun<std::set<std::string>>& FailedAddresses() {
    static engine::PerRun<std::set<std::string>> failed;
    return failed;
}

engine::Task<std::string> StartIconDownload(const std::string& address) {
    engine::DownloadLimits limits;
    limits.maxBytes = engine::kIconBytes;
    return engine::Runtime::Current().web().Download(address, limits);
}

}  // namespace

// `files` is held by reference across the download and must outlive the routine; the address and
// prefix are copies, as the descriptor may be replaced meanwhile.
engine::Routine DownloadIcon(std::optional<std::string> address, const PromoFiles& files,
                             std::int32_t index, std::string logPrefix,
                             std::shared_ptr<RoutineResult> outcome) {
    // Set first, so that every early exit below reports failure.
    outcome->result = false;
    if (!address) {
        engine::LogError(logPrefix + "WWW error: app " + std::to_string(index) +
                         " has no icon address");
        co_return;
    }
    // Keyed by address, not position, so apps sharing an address share its failure, while a new
    // list with another address is tried.
    if (FailedAddresses().get().contains(*address)) {
        engine::LogError(logPrefix + "WWW error: icon " + std::to_string(index) +
                         " failed earlier in this run; not asked again");
        co_return;
    }
    const engine::Task<std::string> download = StartIconDownload(*address);
    co_await engine::WaitForTask(download);
    const std::optional<std::string> bytes = download.Result();
    if (!bytes) {
        engine::LogError(logPrefix + "WWW error: " + download.Error());
        // Only failed transfers are remembered; bytes that arrive but can't be decoded or written
        // don't bar the address.
        FailedAddresses().get().insert(*address);
        co_return;
    }
    outcome->result = StoreIcon(files, index, *bytes, logPrefix);
}

}  // namespace Quorvex::Promo
