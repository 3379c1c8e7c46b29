/*
 * Builds the cross promotion's PromoFiles on first use and returns that same object afterwards.
 */
#include "promo/self_cross_promo_utils.h"

namespace Quorvex::SelfCrossPromo::SelfCrossPromoUtils {

const Promo::PromoFiles& Files() {
    static const Promo::PromoFiles files{std::string(MORE_APPS_FILENAME), std::string(ICON_PREFIX)};
    return files;
}

}  // namespace Quorvex::SelfCrossPromo::SelfCrossPromoUtils
