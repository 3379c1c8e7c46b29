/*
 * Checks how one call on the analytics manager fans out to the adapters on its object, and how the
 * manager lives as a single service. A test builds a LocalBackendRun, usually adds a manager with
 * chosen adapters, sends through AnalyticsManager::Instance(), then reads the run's log, the
 * backend's recorded events or a recorder's list. The Firebase adapter delivers only once frames
 * have carried the clock past the dependency check; until then it logs an error. The closing tests
 * cover a manager being replaced by a later one and going away with its scene.
 */
#include "analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/engine_analytics_adapter.h"
#include "analytics/facebook_analytics_adapter.h"
#include "analytics/firebase_analytics_adapter.h"
#include "analytics_test_adapters.h"
#include "backend/firebase_initializer.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "support/local_backend_run.h"
#include "support/single_service_tests.h"

namespace {

using analytics_test::ManagerWith;
using analytics_test::RecordingAdapter;
using engine::LogLevel;
using Halvane::Analytics::AnalyticsManager;
using Halvane::Analytics::AnalyticsParameter;
using Halvane::Analytics::BaseAnalyticsAdapter;
using Halvane::Analytics::Adapter::EngineAnalyticsAdapter;
using Halvane::Analytics::Adapter::FacebookAnalyticsAdapter;
using Halvane::Analytics::Adapter::FirebaseAnalyticsAdapter;
using Halvane::Firebase::FirebaseInitializer;
using testing_support::LocalBackendRun;

// Compared with the logged line as a whole, so the leading "aaa" and the grammar are part of what
// must match.
constexpr const char* kFirebaseError =
    "aaa Tried to send event to FirebaseAnalytics, but firebase did not initialized";
constexpr const char* kFacebookWarning =
    "Tried to send event to FacebookAnalytics, but did not initialized";

// One call for each overload, in the order text, int, name only, list. The expected strings in the
// recording test follow this order, so a call added or moved here changes them too.
void SendEveryForm(AnalyticsManager& manager) {
    manager.SendEvent("Gun Selection", "gun", "Rifle");
    manager.SendEvent("Level", "number", 3);
    manager.SendEvent("MainMenu");
    manager.SendEvent("Hunt", std::vector<AnalyticsParameter>{{"animals", 4}});
}

// Runs the shared single-service suite with this class's promises: the default object name, a
// later duplicate replacing the earlier manager, and a lifetime tied to the scene.
INSTANTIATE_TYPED_TEST_SUITE_P(
    AnalyticsManager, SingleService,
    testing_support::ServiceCase<testing_support::Promise(
        testing_support::kServiceClass<AnalyticsManager>, "AnalyticsManager",
        engine::OnDuplicate::ReplaceEarlier, engine::Lifetime::SceneOwned)>);

TEST(AnalyticsManager, InstanceWithoutAManagerMakesABareOneThatDropsEveryEventSilently) {
    LocalBackendRun run;
    AnalyticsManager* manager = AnalyticsManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->object().name(), "AnalyticsManager");
    EXPECT_EQ(AnalyticsManager::Instance(), manager);

    manager->SendEvent("MainMenu");
    SendEveryForm(*manager);
    // Passing the check gives an event that was merely held back until the backend was ready the
    // chance to appear, so the empty results below mean dropped, not delayed.
    run.FramesPastTheCheck();
    EXPECT_TRUE(run.log().Lines().empty());
    EXPECT_TRUE(run.backend().RecordedEvents().empty());
}

// Three adapters yield only two lines because the engine adapter stays silent. The order of the
// levels shows the order in which the adapters were called.
TEST(AnalyticsManager, BeforeTheBackendIsReadyOneEventLogsOneLinePerReportingAdapterInOrder) {
    struct Case {
        const char* label;
        bool firebaseFirst;
        std::vector<LogLevel> levels;
    };
    const Case cases[] = {
        {"firebase, facebook, engine", true, {LogLevel::Error, LogLevel::Warning}},
        {"facebook, engine, firebase", false, {LogLevel::Warning, LogLevel::Error}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so that the second order starts with its own manager, log and
        // unfinished dependency check.
        LocalBackendRun run;
        if (c.firebaseFirst) {
            ManagerWith<FirebaseAnalyticsAdapter, FacebookAnalyticsAdapter, EngineAnalyticsAdapter>(
                run.runtime());
        } else {
            ManagerWith<FacebookAnalyticsAdapter, EngineAnalyticsAdapter, FirebaseAnalyticsAdapter>(
                run.runtime());
        }
        // Discards whatever building the manager logged, so that the two lines counted below come
        // from the single event.
        run.log().Clear();

        AnalyticsManager::Instance()->SendEvent("MainMenu");

        const auto lines = run.log().Lines();
        ASSERT_EQ(lines.size(), 2u);
        std::vector<LogLevel> levels;
        for (const auto& line : lines) {
            levels.push_back(line.level);
            EXPECT_EQ(line.text, line.level == LogLevel::Error ? kFirebaseError : kFacebookWarning);
        }
        EXPECT_EQ(levels, c.levels);
        EXPECT_TRUE(run.backend().RecordedEvents().empty());
    }
}

TEST(AnalyticsManager, OnceTheBackendIsReadyAnEventReachesItWithoutParameters) {
    LocalBackendRun run;
    ManagerWith<FirebaseAnalyticsAdapter, FacebookAnalyticsAdapter, EngineAnalyticsAdapter>(
        run.runtime());
    run.FramesPastTheCheck();
    ASSERT_TRUE(FirebaseInitializer::Instance()->isInitialized());
    run.log().Clear();

    AnalyticsManager::Instance()->SendEvent("MainMenu");

    const auto events = run.backend().RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "MainMenu");
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_EQ(events[0].userId, LocalBackendRun::kDeviceId);
    // The Facebook adapter still has no service: its warning remains.
    EXPECT_EQ(run.log().Count(LogLevel::Error), 0);
    EXPECT_EQ(run.log().Count(LogLevel::Warning, kFacebookWarning), 1);

    // The adapter detached itself: raising the notification again sets nothing up again.
    EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
    // Set-up gives the backend the device id, as the first event showed. With another id in place,
    // a second set-up would overwrite it and the next event would carry the device id again.
    run.backend().analytics().SetUserId("changed elsewhere");
    FirebaseInitializer::OnFirebaseInitialize.Invoke();
    AnalyticsManager::Instance()->SendEvent("MainMenu");
    const auto after = run.backend().RecordedEvents();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].userId, "changed elsewhere");
}

// The empty log matters here: the Facebook adapter, still without a service, warns about a
// name-only event but drops the list form silently. The int 2 arrives as a 64-bit value, and the
// parameters keep their order.
TEST(AnalyticsManager, TheListFormReachesOnlyTheBackendAdapter) {
    LocalBackendRun run;
    ManagerWith<FacebookAnalyticsAdapter, EngineAnalyticsAdapter, FirebaseAnalyticsAdapter>(
        run.runtime());
    run.FramesPastTheCheck();
    run.log().Clear();

    AnalyticsManager::Instance()->SendEvent(
        "Level_Complete", std::vector<AnalyticsParameter>{{"level", 2}, {"gun", "Rifle"}});

    EXPECT_TRUE(run.log().Lines().empty());
    const auto events = run.backend().RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Level_Complete");
    EXPECT_EQ(events[0].parameters,
              (std::vector<backend_sdk::Parameter>{{"level", std::int64_t{2}},
                                                   {"gun", std::string("Rifle")}}));
}

// Two adapters of the same type on one object must both be called. The visited pointers are
// compared with the component list, which proves the order that two equal recordings could not.
TEST(AnalyticsManager, EveryFormIsHandedToEachAdapterInComponentOrderWithItsArguments) {
    LocalBackendRun run;
    engine::Object& object = ManagerWith<RecordingAdapter, RecordingAdapter>(run.runtime());
    const auto recorders = object.GetComponents<RecordingAdapter>();
    ASSERT_EQ(recorders.size(), 2u);

    std::vector<RecordingAdapter*> visited;
    AnalyticsManager::Instance()->AdaptersBypass([&](BaseAnalyticsAdapter& adapter) {
        visited.push_back(dynamic_cast<RecordingAdapter*>(&adapter));
    });
    EXPECT_EQ(visited, recorders);

    SendEveryForm(*AnalyticsManager::Instance());
    // The recorder writes only the list's length, so the Hunt event with its one parameter,
    // animals = 4, becomes "list Hunt 1".
    const std::vector<std::string> expected{"text Gun Selection gun=Rifle", "int Level number=3",
                                            "name MainMenu", "list Hunt 1"};
    EXPECT_EQ(recorders[0]->received, expected);
    EXPECT_EQ(recorders[1]->received, expected);
}

TEST(AnalyticsManager, TheBaseAdapterDropsEveryForm) {
    LocalBackendRun run;
    ManagerWith<BaseAnalyticsAdapter>(run.runtime());
    SendEveryForm(*AnalyticsManager::Instance());
    EXPECT_TRUE(run.log().Lines().empty());
}

// The second manager takes over at once, while the first object is gone only after the next frame.
// That is why the first recorder can still be read before the frame, and why only the weak handle
// is used after it.
TEST(AnalyticsManager, ALaterManagerReplacesTheEarlierOneTogetherWithItsObject) {
    LocalBackendRun run;
    engine::Object& first = ManagerWith<RecordingAdapter>(run.runtime(), "First");
    auto firstRef = first.ref();
    auto* firstRecorder = first.GetComponent<RecordingAdapter>();
    engine::Object& second = ManagerWith<RecordingAdapter>(run.runtime(), "Second");
    auto* secondRecorder = second.GetComponent<RecordingAdapter>();

    EXPECT_EQ(AnalyticsManager::Instance(), second.GetComponent<AnalyticsManager>());
    AnalyticsManager::Instance()->SendEvent("MainMenu");
    EXPECT_TRUE(firstRecorder->received.empty());
    EXPECT_EQ(secondRecorder->received, (std::vector<std::string>{"name MainMenu"}));

    run.Frame();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(AnalyticsManager::Instance(), second.GetComponent<AnalyticsManager>());
}

// The object's name tells the two origins apart: "Analytics" is the manager the scene built,
// "AnalyticsManager" one made on demand after that scene was left.
TEST(AnalyticsManager, AManagerInTheSceneIsFoundWithItsAdaptersAndGoesWithTheScene) {
    LocalBackendRun run;
    run.runtime().sceneRegistry().Register("Menu", [](engine::Scene& scene) {
        // In a scene the manager may come first: set-ups run after the whole scene is built.
        engine::Object& object = scene.CreateObject("Analytics");
        object.AddComponent<AnalyticsManager>();
        object.AddComponent<RecordingAdapter>();
    });
    run.runtime().sceneRegistry().Register("Empty", [](engine::Scene&) {});
    run.runtime().LoadScene("Menu");
    run.Frame();

    AnalyticsManager* manager = AnalyticsManager::Instance();
    ASSERT_EQ(manager->object().name(), "Analytics");
    manager->SendEvent("MainMenu");
    EXPECT_EQ(manager->object().GetComponent<RecordingAdapter>()->received,
              (std::vector<std::string>{"name MainMenu"}));

    run.runtime().LoadScene("Empty");
    // The frame lets the load finish before the lookup. Exactly one manager afterwards means the
    // old one went with its scene and Instance() made a single replacement.
    run.Frame();
    AnalyticsManager* fresh = AnalyticsManager::Instance();
    EXPECT_EQ(fresh->object().name(), "AnalyticsManager");
    EXPECT_EQ(run.runtime().FindObjectsOfType<AnalyticsManager>().size(), 1u);
}

}  // namespace
