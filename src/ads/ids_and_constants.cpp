#include "ads/ids_and_constants.h"

namespace Halvane::Ads {

engine::PerRun<std::int32_t> IdsAndConstants::adSpecialLocation{-1};

}  // namespace Halvane::Ads
