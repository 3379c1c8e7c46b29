/*
 * Answers a load request without any service: the callback is called before StartLoadRemoteConfig
 * returns, and the defaults handed in are not looked at.
 */
#include "remote/empty_remote_adapter.h"

#include "remote/value_conversion.h"

namespace Halvane::RemoteData::Adapters {

void EmptyRemoteAdapter::StartLoadRemoteConfig(const RemoteConfigDefaults& /*defaults*/,
                                               RemoteConfigLoadedAction onLoaded) {
    // Kept before it is called, so that OnRemoteDataLoaded can report through it again later.
    onRemoteConfigLoaded = std::move(onLoaded);
    if (onRemoteConfigLoaded) onRemoteConfigLoaded(true, 1);
}

void EmptyRemoteAdapter::ReadConfig(RemoteConfigParameters& parameters) {
    NormalizeToDeclaredTypes(parameters);
}

void EmptyRemoteAdapter::OnRemoteDataLoaded(bool _isUpdatedValues, std::int32_t _tryCount) {
    if (onRemoteConfigLoaded) onRemoteConfigLoaded(_isUpdatedValues, _tryCount);
}

}  // namespace Halvane::RemoteData::Adapters
