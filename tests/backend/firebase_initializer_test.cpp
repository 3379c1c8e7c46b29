#include "backend/firebase_initializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/fb_inisializer.h"
#include "backend/yield_task.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/task.h"
#include "platform/backend_sdk.h"
#include "support/engine_fixture.h"
#include "support/local_backend_run.h"
#include "support/single_service_tests.h"

namespace {

using backend_sdk::DependencyStatus;
using engine::LogLevel;
using Halvane::Firebase::FbInisializer;
using Halvane::Firebase::FirebaseInitializer;
using Halvane::Firebase::YieldTask;

constexpr double kCheckSeconds = testing_support::LocalBackendRun::kDependencyCheckSeconds;

// The local backend's dependency check, with a short delay, brings the initializer up.
struct BackendRun : testing_support::LocalBackendRun {
    using LocalBackendRun::LocalBackendRun;
    // Instance() in the condition also creates the initializer if there is none yet. The limit of
    // 20 frames stops a check that never ends from hanging the test, so callers still have to
    // verify the result.
    void UntilReady() {
        for (int i = 0; i < 20 && !FirebaseInitializer::Instance()->isInitialized(); ++i) Frame();
    }
};

// A backend whose dependency check the test completes by hand, and which counts the checks.
class ScriptedBackend final : public backend_sdk::BackendSdk {
  public:
    engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        ++checks;
        return check.GetTask();
    }
    backend_sdk::Analytics& analytics() override { return analytics_; }
    backend_sdk::Messaging& messaging() override { return messaging_; }

    engine::TaskSource<DependencyStatus> check;
    int checks = 0;

  private:
    class NoAnalytics final : public backend_sdk::Analytics {
      public:
        using Analytics::LogEvent;
        void SetAnalyticsCollectionEnabled(bool) override {}
        void SetUserId(std::string) override {}
        void LogEvent(std::string_view, std::vector<backend_sdk::Parameter>) override {}
    } analytics_;
    class NoMessaging final : public backend_sdk::Messaging {
      public:
        void SetTokenRegistrationOnInitEnabled(bool) override {}
        HandlerId AddMessageReceived(MessageHandler) override { return 0; }
        void RemoveMessageReceived(HandlerId) override {}
        HandlerId AddTokenReceived(TokenHandler) override { return 0; }
        void RemoveTokenReceived(HandlerId) override {}
    } messaging_;
};

// The scripted backend installed for the run's length.
struct ScriptedRun : testing_support::EngineHarness {
    // The member initializer of `backend` has already run when this body does, so a real object is
    // installed.
    ScriptedRun() { backend_sdk::Install(backend); }
    // Runs before the members and the harness are torn down, so the next test does not find this
    // run's backend installed.
    ~ScriptedRun() override { backend_sdk::Install(nullptr); }

    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
};

// Runs the shared single-service tests on the initializer with the promises given here: the name
// of the object it makes, a duplicate that removes only its component, and an instance kept once
// it is set up. The tests below add what concerns the backend.
INSTANTIATE_TYPED_TEST_SUITE_P(
    FirebaseInitializer, SingleService,
    testing_support::ServiceCase<testing_support::Promise(
        testing_support::kServiceClass<FirebaseInitializer>, "FirebaseInitializer",
        engine::OnDuplicate::RemoveComponent, engine::Lifetime::KeptOnceSetUp)>);

TEST(FirebaseInitializer, InstanceWithoutASceneObjectMakesOneAndTheCheckStartsOnTheNextFrame) {
    ScriptedRun run;
    FirebaseInitializer* initializer = FirebaseInitializer::Instance();
    ASSERT_NE(initializer, nullptr);
    EXPECT_EQ(initializer->object().name(), "FirebaseInitializer");
    EXPECT_EQ(FirebaseInitializer::Instance(), initializer);
    EXPECT_FALSE(initializer->isInitialized());
    // Creating the initializer does not start the check, which leaves clients the rest of the
    // frame to attach.
    EXPECT_EQ(run.backend->checks, 0);

    run.Frame();
    EXPECT_EQ(run.backend->checks, 1);
    run.Frame();
    run.Frame();
    EXPECT_EQ(run.backend->checks, 1);  // once per process, not per frame
    EXPECT_FALSE(initializer->isInitialized());
}

TEST(FirebaseInitializer, BecomesReadyAndNotifiesOnceInOrderWhateverTheCheckReported) {
    // Success, bad results and failure must all end the same way: ready means the check is over,
    // not that it succeeded.
    for (const auto& c : testing_support::kDependencyOutcomes) {
        SCOPED_TRACE(c.label);
        BackendRun run({.dependencyCheckSeconds = kCheckSeconds,
                        .dependencyResult = c.result,
                        .dependencyCheckFails = c.fails});
        std::vector<std::string> calls;
        // The addresses of `a` and `b` serve only as listener keys; their values are never read.
        int a = 0;
        int b = 0;
        FirebaseInitializer::OnFirebaseInitialize.Add(&a, [&] { calls.push_back("a"); });
        FirebaseInitializer::OnFirebaseInitialize.Add(&b, [&] { calls.push_back("b"); });
        FirebaseInitializer* initializer = FirebaseInitializer::Instance();

        run.Frame();  // starts the check
        EXPECT_FALSE(initializer->isInitialized());
        // With the next frame the time after the start adds up to one half and then one and a half
        // of the delay, so the first must be too early and the second late enough.
        run.Frame(kCheckSeconds / 2);
        EXPECT_FALSE(initializer->isInitialized());
        EXPECT_TRUE(calls.empty());
        run.Frame(kCheckSeconds);  // the check completes on a worker; this frame's poll sees it

        EXPECT_TRUE(initializer->isInitialized());
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
        // Nobody called Remove: the raise itself empties the list, and the frames below show that
        // it does not come again.
        EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
        for (int i = 0; i < 5; ++i) run.Frame();
        EXPECT_EQ(calls.size(), 2u);
        EXPECT_EQ(run.log().Count(LogLevel::Error), 0);
    }
}

TEST(FirebaseInitializer, ACanceledCheckAlsoCountsAsCompleted) {
    ScriptedRun run;
    // The counter's address doubles as its listener key, a pattern used throughout these tests.
    int notified = 0;
    FirebaseInitializer::OnFirebaseInitialize.Add(&notified, [&] { ++notified; });
    FirebaseInitializer* initializer = FirebaseInitializer::Instance();
    run.Frame();
    // Completed between two frames, so nothing changes until the next frame polls the task.
    run.backend->check.SetCanceled();
    run.Frame();
    EXPECT_TRUE(initializer->isInitialized());
    EXPECT_EQ(notified, 1);
}

TEST(FirebaseInitializer, ACheckThatNeverCompletesKeepsClientsWaitingForGood) {
    ScriptedRun run;
    int notified = 0;
    FirebaseInitializer::OnFirebaseInitialize.Add(&notified, [&] { ++notified; });
    FirebaseInitializer* initializer = FirebaseInitializer::Instance();
    // There is no timeout: 300 frames on, the initializer is still waiting and the listener still
    // attached.
    for (int i = 0; i < 300; ++i) run.Frame();
    EXPECT_FALSE(initializer->isInitialized());
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
}

TEST(FirebaseInitializer, WithoutAnInstalledBackendTheCheckIsLoggedAndCountsAsCompleted) {
    testing_support::EngineHarness run;
    backend_sdk::Install(nullptr);
    int notified = 0;
    FirebaseInitializer::OnFirebaseInitialize.Add(&notified, [&] { ++notified; });

    FirebaseInitializer* initializer = FirebaseInitializer::Instance();
    // With no backend there is no task to wait for, so the very first step already ends in the
    // ready state.
    run.runtime().Step();
    EXPECT_TRUE(initializer->isInitialized());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(run.log().Count(LogLevel::Error, "FirebaseInitializer"), 1);
}

TEST(FirebaseInitializer, AClientAskingAfterTheCheckInitializesAtOnceAndIsNeverNotified) {
    BackendRun run;
    run.UntilReady();
    ASSERT_TRUE(FirebaseInitializer::Instance()->isInitialized());

    // The client pattern: check first, attach only while not ready.
    int initializedNow = 0;
    int notified = 0;
    if (FirebaseInitializer::Instance()->isInitialized()) {
        ++initializedNow;
    } else {
        FirebaseInitializer::OnFirebaseInitialize.Add(&notified, [&] { ++notified; });
    }
    // A listener that attaches anyway is never called: the notification has fired for good.
    FirebaseInitializer::OnFirebaseInitialize.Add(&notified, [&] { ++notified; });
    // Five seconds of frame time in which a late call would show up.
    for (int i = 0; i < 10; ++i) run.Frame(0.5);
    EXPECT_EQ(initializedNow, 1);
    EXPECT_EQ(notified, 0);
}

TEST(FirebaseInitializer, AListenerAddedTwiceIsCalledTwiceAndRemovingItOnceLeavesOneCall) {
    BackendRun run;
    int calls = 0;
    int other = 0;
    auto listener = [&] { ++calls; };
    FirebaseInitializer::OnFirebaseInitialize.Add(&calls, listener);
    FirebaseInitializer::OnFirebaseInitialize.Add(&other, [&] { ++other; });
    FirebaseInitializer::OnFirebaseInitialize.Add(&calls, listener);
    FirebaseInitializer::OnFirebaseInitialize.Add(&calls, listener);
    // Three registrations under this key minus one leave two, and with `other` the count is 3.
    // Remove takes away a single registration, not all that share the key.
    FirebaseInitializer::OnFirebaseInitialize.Remove(&calls);
    int unknown = 0;
    FirebaseInitializer::OnFirebaseInitialize.Remove(&unknown);  // not a listener: no effect
    EXPECT_EQ(FirebaseInitializer::OnFirebaseInitialize.Count(), 3u);

    FirebaseInitializer::Instance();
    run.UntilReady();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(other, 1);
}

TEST(FirebaseInitializer, AFailingListenerIsLoggedAndTheOthersAreStillCalled) {
    BackendRun run;
    std::vector<std::string> calls;
    int a = 0;
    int b = 0;
    int c = 0;
    FirebaseInitializer::OnFirebaseInitialize.Add(&a, [&] { calls.push_back("a"); });
    // The failing listener sits between two working ones, so "c" is reached only if the exception
    // is caught for each call separately.
    FirebaseInitializer::OnFirebaseInitialize.Add(&b, [] { throw std::runtime_error("no token"); });
    FirebaseInitializer::OnFirebaseInitialize.Add(&c, [&] { calls.push_back("c"); });
    FirebaseInitializer::Instance();
    run.UntilReady();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(run.log().Count(LogLevel::Error, "no token"), 1);
}

TEST(FirebaseInitializer, AListenerMayRemoveItselfOrAnotherWhileBeingCalled) {
    BackendRun run;
    std::vector<std::string> calls;
    int a = 0;
    int b = 0;
    FirebaseInitializer::OnFirebaseInitialize.Add(&a, [&] {
        calls.push_back("a");
        FirebaseInitializer::OnFirebaseInitialize.Remove(&a);
        // "b" is still called in this raise although it has just been removed. A listener taken
        // out by another one therefore needs its captured state alive until the raise is over.
        FirebaseInitializer::OnFirebaseInitialize.Remove(&b);
    });
    FirebaseInitializer::OnFirebaseInitialize.Add(&b, [&] { calls.push_back("b"); });
    FirebaseInitializer::Instance();
    run.UntilReady();
    // Every listener known when the notification was raised is called.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
}

TEST(FirebaseInitializer,
     APlacedInitializerIsFoundAndSurvivesSceneLoadsWhileALaterOneRemovesItself) {
    ScriptedRun run;
    // The second scene brings an initializer of its own, which competes with the placed one as
    // soon as the scene is loaded.
    run.runtime().sceneRegistry().Register("WithAnother", [](engine::Scene& scene) {
        scene.CreateObject("Backend").AddComponent<FirebaseInitializer>();
    });
    auto& placed = run.runtime().CreateObject("Boot").AddComponent<FirebaseInitializer>();
    EXPECT_EQ(FirebaseInitializer::Instance(), &placed);
    // A reference that tests false once the component is destroyed; the plain C++ reference could
    // not tell whether it survived the load.
    auto placedRef = placed.ref<FirebaseInitializer>();
    run.Frame();
    EXPECT_EQ(run.backend->checks, 1);

    run.runtime().LoadScene("WithAnother");
    run.Frame();  // the scene switch: the newcomer sets up and removes itself
    run.Frame();
    run.Frame();
    ASSERT_TRUE(placedRef);
    EXPECT_EQ(FirebaseInitializer::Instance(), placedRef.Get());
    EXPECT_EQ(run.runtime().FindObjectsOfType<FirebaseInitializer>().size(), 1u);
    // The newcomer had two more frames in which to start a check, and the count is still 1.
    EXPECT_EQ(run.backend->checks, 1);

    // Completed only after the scene switch, which proves that the wait begun in the first scene
    // is still running.
    run.backend->check.SetResult(DependencyStatus::Available);
    run.Frame();
    EXPECT_TRUE(placedRef->isInitialized());
}

TEST(FirebaseInitializer, ADuplicateMadeBetweenFramesRunsNoSecondCheck) {
    ScriptedRun run;
    FirebaseInitializer* first = FirebaseInitializer::Instance();
    // Added before `first` has had a frame, so neither has started its check when the two compete.
    auto& duplicate = run.runtime().CreateObject("Late").AddComponent<FirebaseInitializer>();
    auto duplicateRef = duplicate.ref<FirebaseInitializer>();
    run.Frame();
    // Only the handle may be used here, as the component behind `duplicate` is destroyed.
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(FirebaseInitializer::Instance(), first);
    EXPECT_EQ(run.backend->checks, 1);
}

TEST(FirebaseInitializer, EveryRunStartsNotReadyWithNoListeners) {
    {
        BackendRun run;
        int leftOver = 0;
        // This run ends with a listener attached and an initializer in place; neither may reach
        // the next run.
        FirebaseInitializer::OnFirebaseInitialize.Add(&leftOver, [] {});
        FirebaseInitializer::Instance();
        run.Frame();
    }
    ScriptedRun run;
    EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
    EXPECT_TRUE(run.runtime().FindObjectsOfType<FirebaseInitializer>().empty());
    EXPECT_FALSE(FirebaseInitializer::Instance()->isInitialized());
}

// Adding the component must neither create a FirebaseInitializer nor start a check, and it must
// not log.
TEST(FbInisializer, HasNoBehaviourOfItsOwn) {
    ScriptedRun run;
    run.runtime().CreateObject("Boot").AddComponent<FbInisializer>();
    for (int i = 0; i < 3; ++i) run.Frame();
    EXPECT_TRUE(run.runtime().FindObjectsOfType<FirebaseInitializer>().empty());
    EXPECT_EQ(run.backend->checks, 0);
    EXPECT_TRUE(run.log().Lines().empty());
}

// --- YieldTask --------------------------------------------------------------------------------

// Waits for a task in a routine and notes the frame it went on.
class TaskWaiter final : public engine::Component {
  public:
    explicit TaskWaiter(engine::Task<int> task) : task_(std::move(task)) {}
    // Stays -1 until the routine has gone on, a value no frame number takes.
    long long resumedInFrame = -1;

  protected:
    // Started on the first frame rather than on creation, so the waiter does nothing until the
    // test runs one.
    void OnFirstFrame() override { StartRoutine(Wait()); }

  private:
    engine::Routine Wait() {
        co_await YieldTask(task_);
        resumedInFrame = runtime().time().frameCount();
    }
    engine::Task<int> task_;
};

TEST(YieldTask, KeepsWaitingUntilTheTaskCompletesInAnyWay) {
    enum class End { Success, Fault, Cancel };
    for (const End end : {End::Success, End::Fault, End::Cancel}) {
        SCOPED_TRACE(static_cast<int>(end));
        ScriptedRun run;
        engine::TaskSource<int> source;
        // Asked directly, without the runtime, while the waiter below awaits another YieldTask on
        // the same source. One shows the condition, the other when the routine acts on it.
        const YieldTask<int> instruction(source.GetTask());
        EXPECT_TRUE(instruction.keepWaiting());

        auto& waiter =
            run.runtime().CreateObject("Waiter").AddComponent<TaskWaiter>(source.GetTask());
        for (int i = 0; i < 3; ++i) run.Frame();
        EXPECT_EQ(waiter.resumedInFrame, -1);

        switch (end) {
            case End::Success:
                source.SetResult(7);
                break;
            case End::Fault:
                // Neither a fault nor a cancellation is rethrown into the routine; it goes on as
                // after a success, and code that needs the outcome has to look at the task.
                source.SetError("offline");
                break;
            case End::Cancel:
                source.SetCanceled();
                break;
        }
        // The condition changes at once, but the routine goes on only when a frame polls it: after
        // three waiting frames, that is the fourth.
        EXPECT_FALSE(instruction.keepWaiting());
        run.Frame();
        EXPECT_EQ(waiter.resumedInFrame, run.runtime().time().frameCount());
    }
}

TEST(YieldTask, ATaskAlreadyCompletedDoesNotHoldTheRoutine) {
    ScriptedRun run;
    engine::TaskSource<int> source;
    source.SetResult(1);
    auto& waiter = run.runtime().CreateObject("Waiter").AddComponent<TaskWaiter>(source.GetTask());
    run.Frame();
    // The routine starts and passes the wait within frame 1, so a completed task costs no extra
    // frame.
    EXPECT_EQ(waiter.resumedInFrame, 1);
}

}  // namespace
