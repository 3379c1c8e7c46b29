/*
 * Chooses which of three ad unit ids to request, an empty id taking its tier out of the choice, so
 * that clearing the id of a failed floor is enough to make the next selection fall lower.
 */
#include "ads/networks/ad_unit_tier.h"

namespace Halvane::Ads::AdNetworks {

AdUnitTier SelectAdUnitTier(const std::string& idHf, const std::string& idMf, const std::string& id,
                            bool showAdmobHfFirst, std::int32_t countryGroupId) {
    if (!idHf.empty() && (showAdmobHfFirst || countryGroupId == 1)) return AdUnitTier::HighFloor;
    // With group 2, no high-floor preference and all three ids set, the result is MediumFloor;
    // once idMf has been cleared, the same call gives Normal.
    if (!idMf.empty() && (showAdmobHfFirst || countryGroupId == 2)) return AdUnitTier::MediumFloor;
    if (!id.empty()) return AdUnitTier::Normal;
    return AdUnitTier::None;
}

const std::string& AdUnitIdOf(AdUnitTier tier, const std::string& idHf, const std::string& idMf,
                              const std::string& id) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    switch (tier) {
        case AdUnitTier::HighFloor:
            return idHf;
        case AdUnitTier::MediumFloor:
            return idMf;
        case AdUnitTier::Normal:
            return id;
        case AdUnitTier::Special:
        case AdUnitTier::None:
            break;
    }
    return none;
}

bool DropFailedFloor(AdUnitTier tier, std::string& idHf, std::string& idMf) {
    switch (tier) {
        case AdUnitTier::HighFloor:
            idHf.clear();
            return true;
        case AdUnitTier::MediumFloor:
            idMf.clear();
            return true;
        case AdUnitTier::Special:
        case AdUnitTier::Normal:
        case AdUnitTier::None:
            break;
    }
    return false;
}

}  // namespace Halvane::Ads::AdNetworks
