#pragma once
// The price tiers of ad units, shared by every tiered format: a high-floor ("Hf") unit is tried
// first in tier-1 countries, a medium-floor ("Mf") unit in tier-2 countries, both (Hf, then Mf)
// everywhere when the high floors come first; the normal unit last. A floor unit that fails to
// load is dropped for the life of its owner, so a device works its way down to the normal unit.

#include <cstdint>
#include <string>

namespace Halvane::Ads::AdNetworks {

enum class AdUnitTier { Special, HighFloor, MediumFloor, Normal, None };

// The tier a load uses now, from the ids as they stand ("" = no such unit).
AdUnitTier SelectAdUnitTier(const std::string& idHf, const std::string& idMf, const std::string& id,
                            bool showAdmobHfFirst, std::int32_t countryGroupId);

// The id of `tier` among the three; "" for Special and None.
const std::string& AdUnitIdOf(AdUnitTier tier, const std::string& idHf, const std::string& idMf,
                              const std::string& id);

// After a failed load at `tier`: drops that floor's id and answers whether the next tier is to be
// tried at once. A failure of the normal (or special) unit ends the chain.
bool DropFailedFloor(AdUnitTier tier, std::string& idHf, std::string& idMf);

}  // namespace Halvane::Ads::AdNetworks
