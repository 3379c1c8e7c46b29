#pragma once
// Remote values from nowhere: reports at once, inside StartLoadRemoteConfig, with isUpdatedValues
// true and tryCount 1, and leaves every record at its default, converted to its declared type.

#include <cstdint>

#include "remote/remote_config_loader.h"

namespace Halvane::RemoteData::Adapters {

class EmptyRemoteAdapter final : public RemoteConfigLoader {
  public:
    void StartLoadRemoteConfig(const RemoteConfigDefaults& defaults,
                               RemoteConfigLoadedAction onLoaded) override;
    void ReadConfig(RemoteConfigParameters& parameters) override;
    bool IsUpdatedValues() const override { return isUpdatedValues; }
    std::int32_t TryCount() const override { return tryCount; }

    void OnRemoteDataLoaded(bool _isUpdatedValues, std::int32_t _tryCount);

  private:
    bool isUpdatedValues = true;
    std::int32_t tryCount = 1;
    RemoteConfigLoadedAction onRemoteConfigLoaded;
};

}  // namespace Halvane::RemoteData::Adapters
