#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "backend/firebase_initializer.h"
#include "backend/initialize_notification.h"
#include "support/engine_fixture.h"

namespace {

using Halvane::Firebase::FirebaseInitializer;

// Clients may attach to and detach from the backend's notification from any thread, also while
// the main thread raises it.
TEST(InitializeNotificationThreads, AddingAndRemovingFromManyThreadsKeepsEveryListenerIntact) {
    const testing_support::EngineHarness engine;  // the run the notification belongs to
    auto& notification = FirebaseInitializer::OnFirebaseInitialize;

    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // Each thread adds every key twice and removes it once, so one call per key must remain.
    std::vector<int> keys(kThreads * kPerThread);
    std::vector<std::atomic<int>> calls(keys.size());
    // Calls made while the lists still change are not counted; only the final raise is.
    std::atomic<bool> counting{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t) {
        clients.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const auto index = static_cast<std::size_t>(t * kPerThread + i);
                auto call = [&calls, &counting, index] {
                    if (counting.load()) calls[index].fetch_add(1);
                };
                notification.Add(&keys[index], call);
                notification.Add(&keys[index], call);
                notification.Remove(&keys[index]);
            }
            finished.fetch_add(1);
        });
    }
    int raises = 0;
    do {
        notification.Invoke();
        ++raises;
        std::this_thread::yield();
    } while (finished.load() < kThreads);
    for (auto& client : clients) client.join();

    EXPECT_GT(raises, 0);
    EXPECT_EQ(notification.Count(), keys.size());
    counting = true;
    notification.Invoke();
    notification.Clear();
    int wrong = 0;
    for (const auto& count : calls) wrong += count.load() != 1 ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(notification.HasListeners());
}

}  // namespace
