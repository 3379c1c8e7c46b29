// The more-apps list on any bytes: a list it accepts holds at most the capped number of apps, one
// item per element, with titles within their rules.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "promo/app_list_fields.h"
#include "promo/more_apps_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = Quorvex::MoreAppsPage::ParseMoreApps(text);
    if (!parsed) {
        HUNT_FUZZ_CHECK(!parsed.error().empty(), "a refusal says why");
        return 0;
    }
    HUNT_FUZZ_CHECK(parsed->Items.size() == static_cast<std::size_t>(parsed->AppsCount),
                    "one item per element");
    HUNT_FUZZ_CHECK(parsed->Items.size() <= Quorvex::Promo::kMaxApps, "apps within the cap");
    for (const auto& item : parsed->Items) {
        if (item.AppTitle) {
            HUNT_FUZZ_CHECK(item.AppTitle->size() <= Quorvex::Promo::kMaxTitleBytes,
                            "a short title");
        }
        if (item.IconUrl) {
            HUNT_FUZZ_CHECK(item.IconUrl->size() <= Quorvex::Promo::kMaxFieldBytes,
                            "a capped address");
        }
    }
    return 0;
}
