// Cloud messaging across threads, on the real clock: handlers run on the clock's worker, never
// the caller's thread, and removing a handler waits for its call in progress, so that whatever
// the handler uses may go once the removal returns.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/clock.h"
#include "sdk/backend/local_messaging.h"
#include "support/temp_folder.h"

namespace {

using backend_sdk::Message;
using local_backend::LocalMessaging;

// A flag that one thread raises and another waits for.
class Signal {
  public:
    void Raise() {
        std::lock_guard lock(mutex_);
        raised_ = true;
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return raised_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};

TEST(MessagingThreads, AHandlerRunsOnAWorkerAndItsRemovalWaitsForItsCall) {
    testing_support::TempFolder folder;
    engine::RealClock clock;
    LocalMessaging messaging(folder.path(), clock);
    messaging.SetTokenRegistrationOnInitEnabled(true);

    Signal entered;
    Signal release;
    std::atomic<bool> finished{false};
    std::thread::id handlerThread;
    const auto id = messaging.AddMessageReceived([&](const Message&) {
        handlerThread = std::this_thread::get_id();
        entered.Raise();
        release.Wait();
        finished = true;
    });
    ASSERT_TRUE(messaging.Push(R"({"money": "1"})"));
    entered.Wait();
    EXPECT_NE(handlerThread, std::this_thread::get_id());

    bool finishedWhenRemoved = false;
    std::thread remover([&] {
        messaging.RemoveMessageReceived(id);
        finishedWhenRemoved = finished.load();
    });
    release.Raise();
    remover.join();
    EXPECT_TRUE(finishedWhenRemoved);
}

}  // namespace
