#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/clock.h"
#include "sdk/backend/local_backend.h"

namespace {

using backend_sdk::DependencyStatus;

// The system relies on the check's continuation arriving off the caller's thread (it must post to
// the main-thread runner from there), so a stand-in that completed inline would hide its bugs.
TEST(DependencyCheckThreads, CompletesAndContinuesOnAWorkerOnlyOnceTheClockPassesTheDelay) {
    engine::VirtualClock clock;
    local_backend::LocalBackend backend({.clock = &clock, .dependencyCheckSeconds = 0.2});
    const auto caller = std::this_thread::get_id();

    // Written on the worker; read here after Advance() has joined it.
    std::optional<std::thread::id> continuedOn;
    std::optional<DependencyStatus> seen;
    const auto task = backend.CheckAndFixDependenciesAsync();
    task.ContinueWith([&](const engine::Task<DependencyStatus>& done) {
        continuedOn = std::this_thread::get_id();
        seen = done.Result();
    });

    clock.Advance(0.15);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(continuedOn.has_value());

    clock.Advance(0.1);
    ASSERT_TRUE(continuedOn.has_value());
    EXPECT_NE(*continuedOn, caller);
    EXPECT_EQ(seen, DependencyStatus::Available);
}

}  // namespace
