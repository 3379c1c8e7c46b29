#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "sdk/backend/local_backend.h"
#include "support/temp_folder.h"

namespace {

// Analytics is called from any thread (routines, task continuations, the main thread): no event may
// be lost or torn, and the file must keep the tap's order.
TEST(AnalyticsThreads, EventsFromManyThreadsAreAllKeptWholeAndInTheSameOrder) {
    testing_support::TempFolder folder;
    engine::VirtualClock clock;
    local_backend::LocalBackend backend({.dataFolder = folder.path(), .clock = &clock});
    constexpr int kThreads = 4;
    constexpr int kEventsEach = 100;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&backend, t] {
            auto& analytics = backend.analytics();
            for (int i = 0; i < kEventsEach; ++i) {
                analytics.SetUserId("thread-" + std::to_string(t));
                analytics.LogEvent("Tick",
                                   {{"thread", std::int64_t{t}}, {"index", std::int64_t{i}}});
            }
        });
    }
    // A reader racing the writers, as a test's polling would.
    threads.emplace_back([&backend] {
        for (int i = 0; i < kEventsEach; ++i) (void)backend.RecordedEvents();
    });
    for (auto& thread : threads) thread.join();

    const auto events = backend.RecordedEvents();
    std::ifstream in(backend.AnalyticsFile());
    std::vector<int> nextIndex(kThreads, 0);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        const auto json = nlohmann::json::parse(line);  // throws on a torn line
        ASSERT_LT(lines, events.size());
        const auto thread = json["parameters"]["thread"].get<int>();
        EXPECT_EQ(json["parameters"]["index"].get<int>(),
                  nextIndex[static_cast<std::size_t>(thread)]++);
        EXPECT_EQ(events[lines].parameters[0].value,
                  (decltype(backend_sdk::Parameter::value)(std::int64_t{thread})));
    }
    EXPECT_EQ(lines, std::size_t{kThreads * kEventsEach});
    EXPECT_EQ(events.size(), std::size_t{kThreads * kEventsEach});
}

}  // namespace
