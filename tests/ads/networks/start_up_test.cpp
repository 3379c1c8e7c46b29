// Start-up of the primary network: the consent round when it is needed, the ads SDK's start with
// its adapter report, and the initialize callbacks, each answered once and none left waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/networks/network_fixture.h"
#include "world/memory_advisor.h"

namespace {

using ads_testing::NetworkTest;
using ads_testing::Units;

// One row of the consent table: the four values after the name set up the fake consent SDK before
// the network is built, and the last two say what the network must have done by the end.
struct ConsentCase {
    const char* name;
    bool canRequestAds;
    ads_sdk::PrivacyOptionsRequirementStatus privacy;
    ads_sdk::ConsentStatus status;
    bool updateFails;
    bool formFails;
    std::vector<std::string> calls;
    const char* logged;  // an info or error line the path writes; "" for none
};

// In every row the network ends up started and its caller hears true exactly once. The rows differ
// only in the SDK calls made on the way and in the line logged.
TEST(StartUp, TakesTheConsentPathTheConsentSdkCallsFor) {
    using Privacy = ads_sdk::PrivacyOptionsRequirementStatus;
    using Status = ads_sdk::ConsentStatus;
    // Ads already allowed means no update request at all. Otherwise the update comes first, and
    // the form follows only when privacy options and consent are both Required. A failing update
    // skips the form, and neither failure stops Initialize.
    const ConsentCase cases[] = {
        {"consent settled",
         true,
         Privacy::NotRequired,
         Status::NotRequired,
         false,
         false,
         {"Initialize"},
         ""},
        {"options not required",
         false,
         Privacy::NotRequired,
         Status::Unknown,
         false,
         false,
         {"RequestConsentInfoUpdate", "Initialize"},
         "Consent Not Required"},
        {"consent obtained",
         false,
         Privacy::Required,
         Status::Obtained,
         false,
         false,
         {"RequestConsentInfoUpdate", "Initialize"},
         "Consent Not Required"},
        {"form answered",
         false,
         Privacy::Required,
         Status::Required,
         false,
         false,
         {"RequestConsentInfoUpdate", "LoadAndShowConsentForm", "Initialize"},
         "Obtaining Consent"},
        {"form failing",
         false,
         Privacy::Required,
         Status::Required,
         false,
         true,
         {"RequestConsentInfoUpdate", "LoadAndShowConsentForm", "Initialize"},
         "form broke"},
        {"update failing",
         false,
         Privacy::Required,
         Status::Required,
         true,
         false,
         {"RequestConsentInfoUpdate", "Initialize"},
         "update broke"},
    };
    for (const auto& c : cases) {
        // A fresh harness for each row, because the SDK's call list and the log accumulate and
        // would carry one row's lines into the next.
        ads_testing::NetworkHarness run;
        auto& consent = run.sdk.consentFake();
        consent.canRequestAds = c.canRequestAds;
        consent.privacy = c.privacy;
        consent.status = c.status;
        // The errors go in before Make, since the network may turn to the consent SDK as soon as
        // it is built. The message text is what the row's logged column looks for.
        if (c.updateFails) consent.updateError = ads_sdk::FormError{7, "update broke"};
        if (c.formFails) consent.formError = ads_sdk::FormError{8, "form broke"};
        std::vector<bool> answers;
        run.Make({}, "", false, [&](bool ready) { answers.push_back(ready); });
        run.Settle();
        // The whole list is compared, so an extra or repeated SDK call fails the row as surely as
        // a missing one.
        EXPECT_EQ(run.sdk.calls, c.calls) << c.name;
        EXPECT_TRUE(run.network->IsInitialized()) << c.name;
        EXPECT_EQ(answers, std::vector<bool>{true}) << c.name;
        if (*c.logged != 0) {
            EXPECT_TRUE(run.log().Contains(c.logged)) << c.name;
        }
    }
}

// Here the consent answer changes between the update request and its delivery, so both the form
// and the permission to request ads are in play at once.
TEST_F(NetworkTest, AFormShownWhileAdsMayAlreadyBeRequestedDoesNotHoldTheStartBack) {
    auto& consent = sdk.consentFake();
    consent.canRequestAds = false;
    consent.privacy = ads_sdk::PrivacyOptionsRequirementStatus::Required;
    consent.status = ads_sdk::ConsentStatus::Required;
    int answers = 0;
    Make({}, "", false, [&](bool) { ++answers; });
    // The update leaves ads allowed, yet the form is still offered.
    consent.canRequestAds = true;
    Settle();
    // Initialize is expected twice on this path, so the caller's callback must be guarded against
    // a second start: the count below stays at 1.
    EXPECT_EQ(sdk.calls,
              (std::vector<std::string>{"RequestConsentInfoUpdate", "LoadAndShowConsentForm",
                                        "Initialize", "Initialize"}));
    EXPECT_EQ(answers, 1);
}

TEST_F(NetworkTest, TheAdapterReportIsLoggedPerAdapterAndTheNetworkCountsAsStarted) {
    // The report is filled in before Make so that it is complete when the SDK delivers its start.
    // One adapter is left not ready on purpose: that alone must not make the network count as
    // unstarted.
    sdk.status.adapters["com.mediation.A"] = {ads_sdk::AdapterState::NotReady, "", 0};
    sdk.status.adapters["com.mediation.B"] = {ads_sdk::AdapterState::Ready, "", 12};
    std::vector<bool> answers;
    Make({}, "", false, [&](bool ready) { answers.push_back(ready); });
    Settle();
    EXPECT_EQ(ErrorLines("aaa Adapter: com.mediation.A not ready."), 1);
    // The ready adapter's line is also expected at error level, since ErrorLines counts no other
    // level.
    EXPECT_EQ(ErrorLines("aaa Adapter: com.mediation.B is initialized."), 1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(network->IsInitialized());
}

// The two seconds are bracketed: no answer after 1.8 s, one answer by 2.2 s, and still one after 5
// s more. The empty call list shows that neither consent nor the SDK's start was touched.
TEST_F(NetworkTest, ANetworkBuiltOnAStartedOneSkipsStartUpAndAnswersAfterTwoSeconds) {
    int answers = 0;
    // Adding 100 for a false answer makes one counter check both things: a total of 1 can only be
    // a single true.
    Make({}, "", true, [&](bool ready) { answers += ready ? 1 : 100; });
    Frame();
    sdk.Deliver();
    Run(1.8);
    EXPECT_EQ(answers, 0);
    Run(0.4);
    EXPECT_EQ(answers, 1);
    Run(5);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(sdk.calls.empty());
    EXPECT_TRUE(network->IsInitialized());
}

// The second caller arrives while the first attempt is still waiting for the SDK. It gets its own
// answer within 3 s, without ending the attempt or using up the first caller's callback.
TEST_F(NetworkTest, ASecondCallerDuringALongStartIsAnsweredAndTheFirstStillHearsTheEnd) {
    int first = 0;
    int second = 0;
    Make({}, "", false, [&](bool) { ++first; });
    Frame();
    network->Initialize([&](bool) { ++second; });
    // The SDK takes its time: nothing is delivered for three seconds.
    Run(3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    Settle();
    EXPECT_EQ(first, 1);
    Run(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // One Initialize in total: the second call joined the running attempt instead of starting
    // another.
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"Initialize"});
}

// At 4 s the attempt still counts as running, so another call changes nothing. By 6 s it is stale,
// and it takes two calls to replace it: one to release it and one to begin again.
TEST_F(NetworkTest, AnAttemptTheSdkNeverAnswersGoesStaleAndANewOneBegins) {
    int answers = 0;
    Make({}, "", false, [&](bool) { ++answers; });
    Run(4);
    network->Initialize({});
    EXPECT_EQ(sdk.calls.size(), 1u);
    Run(2);
    network->Initialize({});                        // releases the stale attempt
    network->Initialize([&](bool) { ++answers; });  // begins a new one
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Initialize", "Initialize"}));
    // The callback the new attempt replaced is told to try again, not dropped.
    Frame();
    EXPECT_EQ(answers, 1);
    Settle();
    // One answer for each callback: the replaced one was heard after the frame above, the new one
    // once the SDK delivered.
    EXPECT_EQ(answers, 2);
}

TEST_F(NetworkTest, NoSdkInstalledLeavesTheNetworkUnstartedAndCallersAnswered) {
    // Takes away the SDK the harness installed. The fake itself lives on in sdkHolder, so the
    // harness's sdk reference stays valid.
    ads_sdk::Install(nullptr);
    int answers = 0;
    Make({}, "", false, [&](bool) { ++answers; });
    network->Initialize([&](bool) { ++answers; });
    network->LoadInterstitial();
    network->LoadReward();
    Run(3);
    // Both callers are answered although nothing started, so being called back is no proof that
    // the network is initialized.
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_FALSE(network->IsInterstitialLoaded(false));
    EXPECT_TRUE(log().Contains("aaa no ads SDK is installed"));
}

TEST_F(NetworkTest, ThePrivacyOptionsFormLogsItsFailure) {
    MakeStarted();
    // Set only after start-up has finished, so the error can reach no consent step but the privacy
    // options form.
    sdk.consentFake().formError = ads_sdk::FormError{3, "no options"};
    network->ShowConsentForm();
    sdk.Deliver();
    EXPECT_EQ(ErrorLines("Error showing privacy options form with error: no options"), 1);
}

}  // namespace

namespace {

// Three stages: held back while memory is critical, still held back through the app-open retries,
// then started by a retry once the state is lifted.
TEST_F(NetworkTest, CriticalMemoryHoldsStartUpBackAndCallersAreAnsweredUntilItPasses) {
    using Halvane::Quality::MemoryAdvisor;
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    Frame();  // its first measurement
    // Whatever a later measurement finds, it is critical.
    advisor->criticalHeap = 2;
    advisor->memoryState = MemoryAdvisor::MemoryState::Critical;
    int answers = 0;
    Make({}, "", false, [&](bool ready) { answers += ready ? 1 : 100; });
    network->LoadInterstitial();
    network->InitializeAppOpen();
    Run(2.2);
    // With 100 added for false, a total of 1 means the caller was told true, while IsInitialized
    // is still false: the argument does not say that the SDK started.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_TRUE(Calls("Initialize").empty());
    Run(4);
    // The app-open retries are answered; nothing starts, and no app-open ad is asked for.
    EXPECT_TRUE(Calls("Initialize").empty());
    EXPECT_TRUE(Calls("LoadAppOpen").empty());

    // Both thresholds are lowered before the state is changed, so that a later measurement does
    // not turn it back to critical.
    advisor->criticalHeap = -1;
    advisor->criticalRamMB = -1;
    advisor->memoryState = MemoryAdvisor::MemoryState::ApproachingLimit;
    Run(2.5);  // the app-open retry now begins an attempt
    Settle();
    EXPECT_TRUE(network->IsInitialized());
    // The interstitial load, the app-open retries and the caller all wanted a start, yet only one
    // is made.
    EXPECT_EQ(Calls("Initialize").size(), 1u);
    Run(2.5);
    EXPECT_EQ(Calls("LoadAppOpen"), std::vector<std::string>{"LoadAppOpen open"});
}

}  // namespace
