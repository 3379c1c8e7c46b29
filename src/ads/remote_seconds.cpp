/*
 * Checks a remote number against -1e7 to 1e7 seconds, handing the name to the engine's checker.
 */
#include "ads/remote_seconds.h"

namespace Halvane::Ads {

engine::Result<float> CheckRemoteSeconds(double value, std::string_view name) {
    return engine::CheckNumber(
        engine::OutsideValue::Number(value),
        engine::NumberRange<float>{-kLongestRemoteSeconds, kLongestRemoteSeconds}, name);
}

}  // namespace Halvane::Ads
