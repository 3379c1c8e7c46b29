#pragma once
// The version rule both promotion lists follow when a list has been downloaded, and the icon
// download they share.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "promo/promo_files.h"

namespace Quorvex::Promo {

enum class CacheStep {
    FirstTimeLoad,  // no cache file: write it, keep the icons already on disk
    NotNew,         // the cache holds this version or a newer one: change nothing
    Replace,        // newer: drop the icons past the new list, write the cache, fetch every icon
};

// `currentVersion` is the version of the list in use, none when there is none. A cache that
// yields no list (damaged) is replaced by any valid download, as nothing else would mend it.
CacheStep ChooseCacheStep(bool cacheExists, std::optional<std::int32_t> currentVersion,
                          std::int32_t newVersion);

// Deletes the icons of indexes [newCount, oldCount), those a shorter list no longer has.
void DeleteIconsBeyond(const PromoFiles& files, std::int32_t newCount, std::int32_t oldCount);

struct ListShape {
    std::int32_t Version = 0;
    std::int32_t AppsCount = 0;
};

// Applies the version rule to a downloaded list `text` of shape `downloaded` against the list in
// use (none when there is none): writes the cache and drops the icons a shorter list no longer
// has, as the step says, and logs "<logPrefix>First time file load" or "<logPrefix>Downloaded
// version is not new." when `logOn`. The caller then makes the list current and fetches icons
// unless the step is NotNew.
CacheStep AcceptDownloadedList(const PromoFiles& files, const std::string& text,
                               ListShape downloaded, std::optional<ListShape> current,
                               const std::string& logPrefix, bool logOn);

// Where a routine leaves its answer for the routine that awaited it.
struct RoutineResult {
    bool result = false;
};

// Downloads the icon at `address` into the file of `index`; refuses (result false) an address
// that is missing, a download that fails and bytes that are no image the engine shows, logging
// "<logPrefix>WWW error: <why>" for the download and the reason otherwise. A refused icon leaves
// the file that was there.
engine::Routine DownloadIcon(std::optional<std::string> address, const PromoFiles& files,
                             std::int32_t index, std::string logPrefix,
                             std::shared_ptr<RoutineResult> outcome);

}  // namespace Quorvex::Promo
