#pragma once
// A loader that reports when the test says so, with the values the test gives, selected as the
// manager's loader for the test's run.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "remote/remote_config_loader.h"
#include "remote/remote_config_manager.h"

namespace testing_support {

class HandLoader final : public Halvane::RemoteData::RemoteConfigLoader {
  public:
    void StartLoadRemoteConfig(const Halvane::RemoteData::RemoteConfigDefaults& defaults,
                               Halvane::RemoteData::RemoteConfigLoadedAction onLoaded) override {
        ++starts;
        handed = defaults;
        callback = std::move(onLoaded);
    }
    // Values of another type than the record's are left out, as a loader converts or keeps.
    void ReadConfig(Halvane::RemoteData::RemoteConfigParameters& parameters) override {
        for (auto& [name, parameter] : parameters) {
            const auto found = values.find(parameter.Key);
            if (found == values.end()) continue;
            if (Halvane::RemoteData::TypeOf(found->second) == parameter.ParameterType) {
                parameter.Value = found->second;
            }
        }
    }
    bool IsUpdatedValues() const override { return updated; }
    std::int32_t TryCount() const override { return tries; }

    // One report, as the backend adapter makes one when an attempt ends.
    void Report(bool isUpdatedValues, std::int32_t tryCount) {
        updated = isUpdatedValues;
        tries = tryCount;
        if (callback) callback(isUpdatedValues, tryCount);
    }

    std::map<std::string, Halvane::RemoteData::RemoteConfigValue> values;
    Halvane::RemoteData::RemoteConfigDefaults handed;
    Halvane::RemoteData::RemoteConfigLoadedAction callback;
    int starts = 0;
    bool updated = false;
    std::int32_t tries = 0;
};

// Selects a HandLoader for the managers of the current run; `loader()` is the latest one made.
class HandLoaderSelection {
  public:
    HandLoaderSelection() {
        Halvane::RemoteData::RemoteConfigManager::SelectLoader([this] {
            auto made = std::make_unique<HandLoader>();
            latest_ = made.get();
            return made;
        });
    }
    ~HandLoaderSelection() { Halvane::RemoteData::RemoteConfigManager::SelectLoader({}); }
    HandLoaderSelection(const HandLoaderSelection&) = delete;
    HandLoaderSelection& operator=(const HandLoaderSelection&) = delete;

    HandLoader& loader() { return *latest_; }
    bool made() const { return latest_ != nullptr; }

  private:
    HandLoader* latest_ = nullptr;
};

}  // namespace testing_support
