/*
 * Follows the Firebase adapter from its attachment to the ready notification up to the events the
 * backend records. Enabling the adapter either sets it up at once, when FirebaseInitializer is
 * already ready, or adds a handler to the static OnFirebaseInitialize that does so later. Sends go
 * through AnalyticsManager and reach the backend only after that set-up; earlier ones end as error
 * lines. Several tests first give the backend a foreign user id, so that the id on a recorded
 * event tells whether a set-up ran.
 */
#include "analytics/firebase_analytics_adapter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_parameter.h"
#include "analytics_test_adapters.h"
#include "backend/firebase_initializer.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/backend_sdk.h"
#include "support/local_backend_run.h"

namespace {

using analytics_test::ManagerWith;
using backend_sdk::Parameter;
using engine::LogLevel;
using Halvane::Analytics::AnalyticsManager;
using Halvane::Analytics::AnalyticsParameter;
using Halvane::Analytics::Adapter::FirebaseAnalyticsAdapter;
using Halvane::Firebase::FirebaseInitializer;
using testing_support::LocalBackendRun;

constexpr const char* kNotInitialized =
    "aaa Tried to send event to FirebaseAnalytics, but firebase did not initialized";

// Sends one event in each form: text value, integer value, no value, and a list mixing integer,
// text and fraction. Callers rely on there being four sends, and on their order when they index
// the recorded events.
void SendEveryForm(AnalyticsManager& manager) {
    manager.SendEvent("gun_selection", "gun", "Rifle");
    manager.SendEvent("level_select", "level", 3);
    manager.SendEvent("MainMenu");
    manager.SendEvent("level_complete", std::vector<AnalyticsParameter>{
                                            {"level", 4}, {"gun", "Rifle"}, {"ratio", 0.5}});
}

TEST(FirebaseAnalyticsAdapter, OnceReadyEachFormBecomesTheMatchingBackendEvent) {
    LocalBackendRun run;
    ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    // The adapter is attached but not set up until the dependency check has ended, so these frames
    // must come before the sends.
    run.FramesPastTheCheck();

    SendEveryForm(*AnalyticsManager::Instance());

    const auto events = run.backend().RecordedEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "gun_selection");
    EXPECT_EQ(events[0].parameters, (std::vector<Parameter>{{"gun", std::string("Rifle")}}));
    EXPECT_EQ(events[1].name, "level_select");
    // An int argument arrives as a 64-bit integer; the expected value has to have that exact type
    // to compare equal.
    EXPECT_EQ(events[1].parameters, (std::vector<Parameter>{{"level", std::int64_t{3}}}));
    EXPECT_EQ(events[2].name, "MainMenu");
    EXPECT_TRUE(events[2].parameters.empty());
    EXPECT_EQ(events[3].name, "level_complete");
    EXPECT_EQ(events[3].parameters,
              (std::vector<Parameter>{
                  {"level", std::int64_t{4}}, {"gun", std::string("Rifle")}, {"ratio", 0.5}}));
    for (const auto& event : events) EXPECT_EQ(event.userId, LocalBackendRun::kDeviceId);
    EXPECT_EQ(run.log().Count(LogLevel::Error), 0);
}

TEST(FirebaseAnalyticsAdapter, BeforeReadyEveryFormIsLoggedAndLostNotReplayedLater) {
    LocalBackendRun run;
    ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    SendEveryForm(*AnalyticsManager::Instance());
    // One error for each of the four sends.
    EXPECT_EQ(run.log().Count(LogLevel::Error, kNotInitialized), 4);

    run.FramesPastTheCheck();
    // Had the adapter queued the early events, becoming ready would have delivered them here.
    EXPECT_TRUE(run.backend().RecordedEvents().empty());
}

TEST(FirebaseAnalyticsAdapter, OnReadyItSwitchesCollectionOnAndUsesTheDeviceIdentifier) {
    LocalBackendRun run;
    // Both settings start out opposite to what the adapter should leave, so the backend's own
    // defaults cannot make the test pass.
    run.backend().analytics().SetAnalyticsCollectionEnabled(false);
    run.backend().analytics().SetUserId("someone else");
    ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    EXPECT_EQ(FirebaseInitializer::OnFirebaseInitialize.Count(), 1u);

    run.FramesPastTheCheck();
    AnalyticsManager::Instance()->SendEvent("MainMenu");

    const auto events = run.backend().RecordedEvents();  // recorded only while collection is on
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].userId, LocalBackendRun::kDeviceId);
    EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
}

TEST(FirebaseAnalyticsAdapter, EnabledAfterTheBackendIsReadyItSetsUpAtOnce) {
    LocalBackendRun run;
    // Creates the initializer with no adapter around, so the check can run to its end first.
    FirebaseInitializer::Instance();
    run.FramesPastTheCheck();
    ASSERT_TRUE(FirebaseInitializer::Instance()->isInitialized());

    ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    // With the backend ready, the adapter takes the direct path and never joins the notification,
    // which would not call it any more.
    EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
    AnalyticsManager::Instance()->SendEvent("MainMenu");  // in the same frame
    EXPECT_EQ(run.backend().RecordedEvents().size(), 1u);
    EXPECT_EQ(run.log().Count(LogLevel::Error), 0);
}

TEST(FirebaseAnalyticsAdapter, OnlyTheFirstEnableAttachesItToTheNotification) {
    LocalBackendRun run;
    engine::Object& object = ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    auto* adapter = object.GetComponent<FirebaseAnalyticsAdapter>();
    // Both ways of re-enabling are tried, by component and by object. Attaching on each enable
    // would give 1 + 2 = 3 registrations instead of 1.
    adapter->SetEnabled(false);
    adapter->SetEnabled(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(FirebaseInitializer::OnFirebaseInitialize.Count(), 1u);
}

TEST(FirebaseAnalyticsAdapter, SettingUpTwiceDoesNothingTheSecondTime) {
    LocalBackendRun run;
    engine::Object& object = ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    auto* adapter = object.GetComponent<FirebaseAnalyticsAdapter>();
    // Called directly, with no frame run and the check still open: the set-up does not wait for
    // readiness, and it detaches the pending handler itself.
    adapter->InitializeFirebase();
    EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());
    // Marks the backend after the first set-up; a second one would put the device identifier back.
    run.backend().analytics().SetUserId("changed elsewhere");
    adapter->InitializeFirebase();
    AnalyticsManager::Instance()->SendEvent("MainMenu");
    const auto events = run.backend().RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].userId, "changed elsewhere");
}

TEST(FirebaseAnalyticsAdapter, AnAdapterGoneBeforeTheBackendIsReadyIsNotCalled) {
    LocalBackendRun run;
    engine::Object& object = ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    run.backend().analytics().SetUserId("untouched");
    run.runtime().Destroy(object);
    // The destroyed adapter must have left the notification by the end of this frame.
    run.Frame();
    EXPECT_FALSE(FirebaseInitializer::OnFirebaseInitialize.HasListeners());

    run.FramesPastTheCheck();
    // Raised once more by hand, so a handler left behind would run and overwrite the "untouched"
    // id.
    FirebaseInitializer::OnFirebaseInitialize.Invoke();
    // The adapter is gone, so the probe goes straight to the backend to bring out the current user
    // id.
    run.backend().analytics().LogEvent("probe");
    const auto events = run.backend().RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].userId, "untouched");
}

TEST(FirebaseAnalyticsAdapter, WithoutAnInstalledBackendItStaysUninitialized) {
    LocalBackendRun run;
    engine::Object& object = ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    // Removed only after the adapter was enabled, so the failure happens inside InitializeFirebase
    // itself.
    backend_sdk::Install(nullptr);
    object.GetComponent<FirebaseAnalyticsAdapter>()->InitializeFirebase();
    EXPECT_EQ(run.log().Count(LogLevel::Error, "no backend SDK is installed"), 1);

    // The failed set-up leaves the adapter in its initial state, and the event takes the same
    // logged path as one sent too early.
    AnalyticsManager::Instance()->SendEvent("MainMenu");
    EXPECT_EQ(run.log().Count(LogLevel::Error, kNotInitialized), 1);
}

}  // namespace

namespace {

TEST(FirebaseAnalyticsAdapter, ItsHandlerRemovesItselfSoASecondReadyReportChangesNothing) {
    // A check that doesn't end within the test: only the hand-raised reports reach the adapter.
    LocalBackendRun run({.dependencyCheckSeconds = 1e6});
    ManagerWith<FirebaseAnalyticsAdapter>(run.runtime());
    ASSERT_EQ(FirebaseInitializer::OnFirebaseInitialize.Count(), 1u);

    // The adapter acts on the notification alone and does not ask whether the initializer is
    // really ready, so a hand-made raise is enough to set it up.
    FirebaseInitializer::OnFirebaseInitialize.Invoke();
    EXPECT_EQ(FirebaseInitializer::OnFirebaseInitialize.Count(), 0u);
    AnalyticsManager::Instance()->SendEvent("MainMenu");
    ASSERT_EQ(run.backend().RecordedEvents().size(), 1u);

    run.backend().analytics().SetUserId("changed elsewhere");
    FirebaseInitializer::OnFirebaseInitialize.Invoke();
    AnalyticsManager::Instance()->SendEvent("MainMenu");
    const auto events = run.backend().RecordedEvents();
    ASSERT_EQ(events.size(), 2u);
    // The first event was recorded before the id changed, so only the second can show whether the
    // handler ran again.
    EXPECT_EQ(events[1].userId, "changed elsewhere") << "set up a second time";
}

}  // namespace
