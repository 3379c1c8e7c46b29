/*
 * Fetches a one-value script on a virtual clock and checks which threads run the continuations.
 * Activation starts inside the fetch's continuation, so both must have run by the time Advance
 * returns for the checks to hold.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/clock.h"
#include "sdk/backend/local_remote_config.h"

namespace {

// As on the phone, a fetch's and an activation's continuations never run on the caller's thread.
TEST(LocalRemoteConfigThreads, FetchAndActivationCompleteOnAWorkerThread) {
    engine::VirtualClock clock;
    local_backend::RemoteConfigScript script;
    script.values = {{"k", "v"}};
    local_backend::LocalRemoteConfig config(script, clock, 0);
    std::atomic<std::thread::id> fetched{}, activated{};
    config.FetchAsync(0).ContinueWith([&](const auto&) {
        fetched = std::this_thread::get_id();
        config.ActivateAsync().ContinueWith(
            [&](const auto&) { activated = std::this_thread::get_id(); });
    });
    clock.Advance(1);
    // A default id belongs to no thread; without this check, a continuation that never ran would
    // pass the next one.
    EXPECT_NE(fetched.load(), std::thread::id{});
    EXPECT_NE(fetched.load(), std::this_thread::get_id());
    EXPECT_NE(activated.load(), std::thread::id{});
    EXPECT_NE(activated.load(), std::this_thread::get_id());
    EXPECT_EQ(config.GetValue("k").text, "v");
}

}  // namespace
