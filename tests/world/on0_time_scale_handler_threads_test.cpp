#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/engine_fixture.h"
#include "world/on0_time_scale_handler.h"

namespace {

using Halvane::Quality::On0TimeScaleHandler;
using testing_support::EngineHarness;

// The thread sanitizer makes every access several times slower, so it checks a smaller load.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// Calls `post(thread, i)` for i from 0 to `perThread` - 1 on each of `threads` threads, as SDK
// callbacks would, while the main thread keeps stepping frames of `frame` seconds; returns once
// every thread has finished.
void PostWhileStepping(EngineHarness& engine, int threads, int perThread, double frame,
                       const std::function<void(int, int)>& post) {
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) post(t, i);
            finished.fetch_add(1);
        });
    }
    while (finished.load() < threads) engine.Frame(frame);
    for (auto& poster : posters) poster.join();
}

// SDK callbacks hand work to the main thread through the runner from their own threads while the
// main thread keeps stepping frames; every action must run once, and only on the main thread.
TEST(On0TimeScaleHandlerThreads, ActionsPostedFromManyThreadsRunOnceEachOnTheMainThread) {
    EngineHarness engine;

    constexpr int kThreads = 4;
    constexpr int kPerThread = 400;
    constexpr int kTotal = kThreads * kPerThread;
    const auto mainThread = std::this_thread::get_id();
    // Touched only by the actions: if one ran off the main thread, the sanitizer would see it.
    std::vector<int> runs(kTotal, 0);
    int offMainThread = 0;
    int ran = 0;

    // The first call makes the handler and must come from the main thread.
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    PostWhileStepping(engine, kThreads, kPerThread, 0.01, [&](int t, int i) {
        const int id = t * kPerThread + i;
        auto action = [&, id] {
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
            ++runs[static_cast<std::size_t>(id)];
            ++ran;
        };
        // Later calls may come from any thread: they only read the known handler.
        On0TimeScaleHandler* target = (i % 2 == 0) ? handler : On0TimeScaleHandler::Instance();
        switch (i % 4) {
            case 0:
                target->Run(action);
                break;
            case 1:
                target->Run(0.0f, action);
                break;
            case 2:
                target->Run(0.05f, action);
                break;
            default:
                // An action that hands on more work from the main thread.
                target->Run(0.02f, [&, action, target] { target->Run(action); });
                break;
        }
        if (i % 50 == 0) std::this_thread::yield();
    });
    // Then step until the queue has drained.
    for (int extra = 0; ran < kTotal && extra < 20000; ++extra) {
        engine.Frame(0.01);
    }

    EXPECT_EQ(ran, kTotal);
    EXPECT_EQ(offMainThread, 0);
    int wrong = 0;
    for (int count : runs) wrong += count != 1 ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    // Nothing ran twice after the queue drained.
    for (int i = 0; i < 10; ++i) {
        engine.Frame(1.0);
    }
    EXPECT_EQ(ran, kTotal);
    EXPECT_EQ(engine.log().Count(engine::LogLevel::Error), 0);
}

// A burst from many SDK threads at once (a million actions, a tenth of that under the thread
// sanitizer): every action runs once, on the main thread, and the frame step keeps up, its cost
// linear in what is queued, so the queue drains in a few steps once the posters stop. (The order
// in which the step runs what it finds is checked against the runner's rule in the runner's own
// tests, where the queue's order is known.)
TEST(On0TimeScaleHandlerThreads, ABurstFromEightThreadsRunsOnceEachOnTheMainThread) {
    EngineHarness engine;

    constexpr int kThreads = 8;
    constexpr int kPerThread = (kThreadSanitizer ? 100'000 : 1'000'000) / kThreads;
    const auto mainThread = std::this_thread::get_id();
    // Touched only by the actions, so only on the main thread.
    std::vector<int> runs(static_cast<std::size_t>(kThreads * kPerThread), 0);
    int offMainThread = 0;
    int ran = 0;

    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    PostWhileStepping(engine, kThreads, kPerThread, EngineHarness::kFrame, [&](int t, int i) {
        auto action = [&, id = t * kPerThread + i] {
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
            ++runs[static_cast<std::size_t>(id)];
            ++ran;
        };
        if (i % 2 == 0) {
            handler->Run(action);
        } else {
            handler->Run(0.0f, action);
        }
    });
    // Each step runs at least every other entry it finds, so what is left drains in a few steps.
    int steps = 0;
    while (ran < kThreads * kPerThread && steps < 40) {
        engine.Frame();
        ++steps;
    }

    EXPECT_EQ(ran, kThreads * kPerThread);
    EXPECT_LT(steps, 40);
    EXPECT_EQ(offMainThread, 0);
    int wrong = 0;
    for (int count : runs) wrong += count != 1 ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(engine.log().Count(engine::LogLevel::Error), 0);
    engine.Step(3);
    EXPECT_EQ(ran, kThreads * kPerThread);  // nothing ran twice
}

}  // namespace
