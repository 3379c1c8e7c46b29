#pragma once
// Remote values without the backend: taken from the remote-data section ("RemoteAndroid") of the
// cross-promotion descriptor. It reports on the next frame when the descriptor's data is already
// in, and otherwise when fresh descriptor data arrives or, failing that, after 35 seconds of real
// time with isUpdatedValues false.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/json.h"
#include "remote/remote_config_loader.h"

namespace Halvane::RemoteData::Adapters {

class SelfRemoteLoader final : public RemoteConfigLoader {
  public:
    // Real seconds the first report waits for descriptor data.
    static constexpr float kWaitForDescriptorSeconds = 35.0f;

    ~SelfRemoteLoader() override;

    void StartLoadRemoteConfig(const RemoteConfigDefaults& defaults,
                               RemoteConfigLoadedAction onLoaded) override;
    void ReadConfig(RemoteConfigParameters& parameters) override;
    bool IsUpdatedValues() const override { return isUpdatedValues; }
    std::int32_t TryCount() const override { return tryCount; }
    // Remote for a record the descriptor's remote data gave its value, Default for the others.
    RemoteConfigValueSource SourceOf(RemoteConfigParameterName name) const override;

    void OnRemoteDataLoaded(bool isCached);

  private:
    void Report();

    bool isInisialized = false;
    bool onceActionFired = false;
    bool isUpdatedValues = false;
    std::int32_t tryCount = 0;
    RemoteConfigLoadedAction onRemoteConfigLoaded;
    json::Value mRemoteNode = json::Value::EmptyObject();
    std::map<RemoteConfigParameterName, RemoteConfigValueSource> sources;
    // Read by the delayed report and the notification, which may outlive the loader.
    std::shared_ptr<SelfRemoteLoader*> self_ = std::make_shared<SelfRemoteLoader*>(this);
};

}  // namespace Halvane::RemoteData::Adapters
