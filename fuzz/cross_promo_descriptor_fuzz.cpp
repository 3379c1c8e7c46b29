// The cross-promotion descriptor on any bytes: a descriptor it accepts holds at most the capped
// number of apps, every listed app has a package identifier and a title within their rules, and
// the store link built from each is one the game may open.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/application.h"
#include "fuzz_check.h"
#include "promo/app_list_fields.h"
#include "promo/cross_promo_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = Quorvex::SelfCrossPromo::ParseDescriptor(text, "com.halvane.hunt");
    if (!parsed) {
        HUNT_FUZZ_CHECK(!parsed.error().empty(), "a refusal says why");
        return 0;
    }
    const auto& descriptor = parsed->descriptor;
    HUNT_FUZZ_CHECK(descriptor.AppsCount >= 0 &&
                        static_cast<std::size_t>(descriptor.AppsCount) <= Quorvex::Promo::kMaxApps,
                    "apps within the cap");
    HUNT_FUZZ_CHECK(descriptor.Items.size() <= static_cast<std::size_t>(descriptor.AppsCount),
                    "no more items than apps");
    HUNT_FUZZ_CHECK(parsed->remoteNode.IsObject(), "the remote data is an object");
    for (const auto& item : descriptor.Items) {
        HUNT_FUZZ_CHECK(item.Id && Quorvex::Promo::IsValidAppId(*item.Id), "a valid identifier");
        HUNT_FUZZ_CHECK(*item.Id != "com.halvane.hunt", "never the running app");
        if (item.AppTitle) {
            HUNT_FUZZ_CHECK(item.AppTitle->size() <= Quorvex::Promo::kMaxTitleBytes,
                            "a short title");
            for (const char c : *item.AppTitle) {
                HUNT_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                                "no control characters in a title");
            }
        }
        const std::string link = Quorvex::Promo::StoreLink(*item.Id, item.utm.value_or(""));
        HUNT_FUZZ_CHECK(engine::IsOpenableAddress(link), "the store link may be opened");
    }
    return 0;
}
