#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/engine_fixture.h"
#include "world/on0_time_scale_handler.h"

namespace {

using Halvane::Quality::On0TimeScaleHandler;

// SDK callbacks hand work to the main thread through the runner from their own threads while the
// main thread keeps stepping frames; every action must run once, and only on the main thread.
TEST(On0TimeScaleHandlerThreads, ActionsPostedFromManyThreadsRunOnceEachOnTheMainThread) {
    testing_support::EngineHarness engine;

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
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const int id = t * kPerThread + i;
                auto action = [&, id] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    ++runs[static_cast<std::size_t>(id)];
                    ++ran;
                };
                // Later calls may come from any thread: they only read the known handler.
                On0TimeScaleHandler* target =
                    (i % 2 == 0) ? handler : On0TimeScaleHandler::Instance();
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
            }
            finished.fetch_add(1);
        });
    }

    // Step frames while the posters run, then until the queue has drained.
    while (finished.load() < kThreads) {
        engine.Frame(0.01);
    }
    for (auto& poster : posters) poster.join();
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

}  // namespace
