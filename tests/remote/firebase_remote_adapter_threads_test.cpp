// The adapter's fetch and activation continuations run on the local backend's worker threads;
// everything they cause reaches the manager's listeners on the main thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "remote/remote_config_manager.h"
#include "support/local_backend_run.h"

namespace {

using Halvane::RemoteData::RemoteConfigManager;

TEST(FirebaseRemoteAdapterThreads, ReportsFromWorkerContinuationsArriveOnTheMainThread) {
    local_backend::LocalBackend::Options options;
    options.dependencyCheckSeconds = testing_support::LocalBackendRun::kDependencyCheckSeconds;
    options.remoteConfig.values = {{"DecInterstImpAfter", "3"}};
    options.remoteConfig.failFirst = 1;
    testing_support::LocalBackendRun run(options);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> reportedOn;
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    int key = 0;
    manager->AddListener(
        &key, [&](bool, std::int32_t) { reportedOn.push_back(std::this_thread::get_id()); });
    run.RunUntil([&] { return reportedOn.size() >= 2; }, 100);
    ASSERT_EQ(reportedOn.size(), 2u);
    for (const auto& id : reportedOn) EXPECT_EQ(id, main);
    EXPECT_EQ(
        manager->GetLongValue(Halvane::RemoteData::RemoteConfigParameterName::DecInterstImpAfter),
        3);
}

}  // namespace
