/*
 * Drives a simulated ads SDK through loads, full-screen ads, banners, start-up and consent, and
 * checks the callbacks, their timing and the record kept of them. A test gives SandboxRun a JSON
 * settings text or takes its defaults, calls the SDK as an app would, then advances time with Run
 * or Frame, because callbacks arrive on later frames and not inside the call. Showing() tells what
 * is on screen at that moment, and Lines() returns the record of calls and events. Handlers write
 * to locals by reference, so those locals have to outlive the frames that raise the events.
 */
#include "sdk/ads/ads_sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/ads_sandbox_run.h"

namespace {

using ads_sandbox::Creative;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing_support::SandboxRun;

// Time moves in whole frames, so an event can land slightly off its nominal second. Timing checks
// therefore allow two of these frames either way.
constexpr double kFrame = testing_support::EngineHarness::kFrame;

// --- Loads -----------------------------------------------------------------------------------

TEST(AdsSandboxLoads, EachUnitFillsOrFailsAsItsFileSaysAfterItsLatency) {
    struct Case {
        const char* label;
        const char* unit;  // as the file gives it, or "" for none
        const char* load;  // the id loaded
        bool fills;
        int code;
        const char* message;
        const char* domain;
        double latency;
    };
    // The rows cover a default, a configured success, a configured failure, and two requests
    // refused with code 1. The refused ones also wait out the default 0.5 s, so a bad request is
    // reported no sooner than a load with default settings.
    const Case cases[] = {
        {"default fill", "", "any-unit", true, 0, "", "", 0.5},
        {"listed fill, slow", R"("u":{"loadSeconds":2})", "u", true, 0, "", "", 2.0},
        {"no fill with its error",
         R"("u":{"fill":false,"loadSeconds":1,"error":{"code":3,"message":"No ads.","domain":"x.net"}})",
         "u", false, 3, "No ads.", "x.net", 1.0},
        {"empty id", "", "", false, 1, "Invalid request: the ad unit id is empty.", "ads-sandbox",
         0.5},
        {"another format's unit", R"("u":{"format":"rewarded"})", "u", false, 1,
         "Invalid request: the ad unit is for rewarded ads.", "ads-sandbox", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The row's text goes inside the units object: the slow row gives
        // {"units":{"u":{"loadSeconds":2}}}, and an empty text gives {"units":{}}, so the id
        // loaded there is one the file doesn't list.
        SandboxRun run(std::string(R"({"units":{)") + c.unit + "}}");
        std::shared_ptr<ads_sdk::InterstitialAd> ad;
        std::optional<ads_sdk::LoadAdError> error;
        // A counter, not a flag, so that a second completion for the same load is noticed as well
        // as a missing one.
        int completions = 0;
        run.sdk().LoadInterstitial(c.load, {}, [&](auto loaded, const auto& failure) {
            ad = std::move(loaded);
            error = failure;
            ++completions;
        });
        EXPECT_EQ(completions, 0) << "never inside the call";
        // The two runs bracket the latency: the first stops two frames before it and the second
        // ends two frames after. For a latency of 2 s, the completion must fall within two frames
        // of second 2.
        run.Run(c.latency - 2 * kFrame);
        EXPECT_EQ(completions, 0) << "not before its latency";
        run.Run(4 * kFrame);
        ASSERT_EQ(completions, 1);
        EXPECT_EQ(ad != nullptr, c.fills);
        EXPECT_EQ(error.has_value(), !c.fills);
        if (!c.fills) {
            EXPECT_EQ(error->code, c.code);
            EXPECT_EQ(error->message, c.message);
            EXPECT_EQ(error->domain, c.domain);
            EXPECT_NE(error->fullText.find(c.message), std::string::npos);
            // The failure is checked twice, once as the app receives it and once as the last line
            // of the record, so the two have to agree.
            const auto lines = run.Lines();
            const auto& failed = lines.back();
            EXPECT_EQ(failed["event"], "failedToLoad");
            EXPECT_EQ(failed["code"], c.code);
            EXPECT_EQ(failed["message"], c.message);
            EXPECT_EQ(failed["domain"], c.domain);
        } else {
            EXPECT_TRUE(ad->CanShowAd());
        }
        run.Run(10);
        EXPECT_EQ(completions, 1) << "one completion per load";
    }
}

TEST(AdsSandboxLoads, ALoadWithoutACompletionLoadsNothing) {
    SandboxRun run;
    // The last argument is an empty function. The call is still recorded, with the reason it was
    // ignored, but no event follows even after the 0.5 s a default load takes.
    run.sdk().LoadInterstitial("u", {}, {});
    run.Run(2);
    EXPECT_THAT(run.Events(), ElementsAre());
    EXPECT_EQ(run.Lines().back()["ignored"], "no completion");
}

// --- Full-screen ads as the simulated user plays them -----------------------------------------

struct Played {
    std::vector<std::string> events;  // the handlers' calls, in order
    // Each event's name with the seconds since the show, in unscaled time.
    std::vector<std::pair<std::string, double>> times;
    bool stillShowing = false;  // at the end, with the ad still held
};

// Loads `unit` as `Ad`, shows it with handlers that note every event, and plays 30 seconds.
template <class Ad>
Played Play(SandboxRun& run, const char* unit) {
    auto ad = run.Loaded<Ad>(unit);
    // The gtest ASSERT macros return without a value, which a function returning Played can't do,
    // so a failed load is reported with EXPECT and followed by an explicit return.
    EXPECT_NE(ad, nullptr);
    Played played;
    if (!ad) return played;
    const double shownAt = run.runtime().time().unscaledTime();
    // Each handler below holds its own copy of this lambda, but the copies refer to the same local
    // result. They can be called safely only until Play returns.
    auto note = [&run, &played, shownAt](const char* name) {
        played.events.push_back(name);
        played.times.emplace_back(name, run.runtime().time().unscaledTime() - shownAt);
    };
    ads_sdk::FullScreenEvents events;
    events.opened = [note] { note("opened"); };
    events.impressionRecorded = [note] { note("impression"); };
    events.paid = [note](const ads_sdk::AdValue&) { note("paid"); };
    events.clicked = [note] { note("clicked"); };
    events.closed = [note] { note("closed"); };
    events.failedToPresent = [note](const ads_sdk::AdError&) { note("failedToPresent"); };
    ad->SetEvents(events);
    // A rewarded ad takes its reward handler as an argument of Show and not through the events
    // struct. Noting it in the same list is what lets a test check that the reward comes before
    // the close. The branch not taken is discarded when the template is instantiated, so each ad
    // type needs just its own form of Show.
    if constexpr (std::is_same_v<Ad, ads_sdk::RewardedAd>) {
        ad->Show([note](const ads_sdk::Reward&) { note("reward"); });
    } else {
        ad->Show();
    }
    // No frame has run since Show, so the answer has to change within the call itself.
    EXPECT_FALSE(ad->CanShowAd()) << "a shown ad can't show again";
    // Well past the latest close in the table, 8 s, so an ad still on screen afterwards is one
    // that is waiting for a person.
    run.Run(30);
    // Read while ad is still in scope; after the return the ad is no longer held here.
    played.stillShowing = !run.sdk().Showing().empty();
    return played;
}

// Returns the first matching time, or -1 if the event didn't occur. Recorded times count from the
// show and can't be negative, so -1 can't be mistaken for one.
double TimeOf(const Played& played, const std::string& event) {
    for (const auto& [name, time] : played.times) {
        if (name == event) return time;
    }
    return -1;
}

TEST(AdsSandboxUser, PlaysEachFullScreenAdAsTheFileSays) {
    struct Case {
        const char* label;
        bool rewarded;
        const char* user;  // the unit's "user" and times
        std::vector<std::string> events;
        double closedAfter;  // seconds after the show; -1: never
    };
    // The close time depends on the action. Closing waits for the button: a user ready at 1 s with
    // a button at 6 s closes at 6. Leaving a rewarded ad does not wait: with a button at 5 s and a
    // user leaving at 2 s, it closes at 2 without a reward. Watching closes at 8 s, once the
    // reward is given.
    const Case cases[] = {
        {"closes after 4 s (the default)",
         false,
         "{}",
         {"opened", "impression", "paid", "closed"},
         4},
        {"closes as soon as the button shows",
         false,
         R"({"closableAfterSeconds":6,"user":{"action":"close","afterSeconds":1}})",
         {"opened", "impression", "paid", "closed"},
         6},
        {"taps, then closes",
         false,
         R"({"user":{"action":"tap","afterSeconds":3}})",
         {"opened", "impression", "paid", "clicked", "closed"},
         3},
        {"waits for a person",
         false,
         R"({"user":{"action":"wait"}})",
         {"opened", "impression", "paid"},
         -1},
        {"watches to the reward",
         true,
         R"({"rewardAfterSeconds":8,"user":{"action":"watch"}})",
         {"opened", "impression", "paid", "reward", "closed"},
         8},
        {"leaves before the reward",
         true,
         R"({"rewardAfterSeconds":8,"closableAfterSeconds":5,"user":{"action":"leave","afterSeconds":2}})",
         {"opened", "impression", "paid", "closed"},
         2},
        {"no paid event", false, R"({"paid":null})", {"opened", "impression", "closed"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SandboxRun run(std::string(R"({"units":{"u":)") + c.user + "}}");
        // The ad type is a template argument and must be known at compile time, so the row's flag
        // picks between two instantiations.
        const Played played = c.rewarded ? Play<ads_sdk::RewardedAd>(run, "u")
                                         : Play<ads_sdk::InterstitialAd>(run, "u");
        EXPECT_THAT(played.events, ElementsAreArray(c.events));
        // A row with -1 has no close to time; its event list, which lacks "closed", covers that
        // case.
        if (c.closedAfter >= 0) {
            EXPECT_NEAR(TimeOf(played, "closed"), c.closedAfter, 2 * kFrame);
        }
        EXPECT_EQ(played.stillShowing, c.closedAfter < 0);
    }
}

TEST(AdsSandboxUser, APersonClosesAFullScreenAdOnlyOnceItsCloseButtonShows) {
    // The simulated user waits, so the close can come only from CloseByPerson.
    SandboxRun run(R"({"units":{"u":{"closableAfterSeconds":3,"user":{"action":"wait"}}}})");
    auto ad = run.Loaded<ads_sdk::InterstitialAd>("u");
    ASSERT_NE(ad, nullptr);
    int closed = 0;
    ads_sdk::FullScreenEvents events;
    events.closed = [&] { ++closed; };
    ad->SetEvents(events);
    ad->Show();
    run.Run(1);

    // A copy of the state at this moment. After 1 s of the 3 s delay, 2 s remain and a close by a
    // person is refused; later states are read by calling Showing() again.
    auto shown = run.sdk().Showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Creative::Kind::FullScreen);
    EXPECT_EQ(shown[0].adUnitId, "u");
    EXPECT_FALSE(shown[0].closable);
    EXPECT_NEAR(shown[0].secondsToClosable, 2, 2 * kFrame);
    EXPECT_FALSE(run.sdk().CloseByPerson());

    // This brings the total to 3.5 s, past the 3 s at which the button appears.
    run.Run(2.5);
    EXPECT_TRUE(run.sdk().Showing()[0].closable);
    EXPECT_TRUE(run.sdk().CloseByPerson());
    // The ad leaves the screen within the call, but its closed handler runs on the next frame, so
    // for a moment the two disagree.
    EXPECT_TRUE(run.sdk().Showing().empty());
    EXPECT_EQ(closed, 0) << "raised on a later frame, not inside the click";
    run.Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(run.Lines().back()["by"], "person");
}

TEST(AdsSandboxUser, TheAppIsPausedWhileAFullScreenAdShows) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed while it shows" : "closed by the user");
        SandboxRun run;
        run.Record("App");
        auto ad = run.Loaded<ads_sdk::InterstitialAd>("u");
        ASSERT_NE(ad, nullptr);
        // Discards the calls noted up to the load, so that the comparisons below see just the
        // pause and the resume.
        run.calls.Take();
        ad->Show();
        run.Frame();
        EXPECT_THAT(run.calls.Take(), ElementsAre("App.paused"));
        // Destroying the ad while it shows has to resume the app too, or the app would stay paused
        // with nothing on screen to close.
        if (destroyed) ad->Destroy();
        run.Run(10);
        EXPECT_THAT(run.calls.Take(), ElementsAre("App.resumed"));
    }
}

TEST(AdsSandboxUser, ARewardedAdCountsDownToItsReward) {
    // The waiting user keeps the ad on screen after its reward, so Showing()[0] can still be read
    // at 6 s.
    SandboxRun run(R"({"units":{"r":{"rewardAfterSeconds":5,"user":{"action":"wait"}}}})");
    auto ad = run.Loaded<ads_sdk::RewardedAd>("r");
    ASSERT_NE(ad, nullptr);
    int rewards = 0;
    ad->Show([&](const ads_sdk::Reward& reward) {
        EXPECT_EQ(reward.type, "coins");
        ++rewards;
    });
    run.Run(2);
    ASSERT_TRUE(run.sdk().Showing()[0].secondsToReward.has_value());
    EXPECT_NEAR(*run.sdk().Showing()[0].secondsToReward, 3, 2 * kFrame);
    run.Run(4);
    // 6 s have passed against a reward at 5 s: the countdown stops at 0 instead of going to -1,
    // and the reward is given once.
    EXPECT_EQ(*run.sdk().Showing()[0].secondsToReward, 0);
    EXPECT_EQ(rewards, 1);
}

TEST(AdsSandboxUser, AShowThatCannotPresentSaysWhy) {
    struct Case {
        const char* label;
        const char* file;
        double waitBeforeShow;
        const char* message;
    };
    // Both rows load an app-open ad, the kind the expiry setting applies to. Waiting 61 s takes
    // the first past its 60 s; the second fails at once with the error set for its unit.
    const Case cases[] = {
        {"expired app-open ad", R"({"appOpenExpirySeconds":60})", 61,
         "The ad can't be shown: it has expired."},
        {"the unit's present error",
         R"({"units":{"u":{"presentError":{"code":7,"message":"Broken.","domain":"d"}}}})", 0,
         "Broken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SandboxRun run(c.file);
        auto ad = run.Loaded<ads_sdk::AppOpenAd>("u");
        ASSERT_NE(ad, nullptr);
        run.Run(c.waitBeforeShow);
        std::optional<ads_sdk::AdError> failure;
        bool opened = false;
        ads_sdk::FullScreenEvents events;
        events.failedToPresent = [&](const ads_sdk::AdError& error) { failure = error; };
        events.opened = [&] { opened = true; };
        ad->SetEvents(events);
        // The answer is still true although the show is bound to fail, so an app learns of the
        // failure from failedToPresent and not by asking first. The failed attempt uses up the ad,
        // as the last check shows.
        EXPECT_TRUE(ad->CanShowAd());
        ad->Show();
        run.Run(1);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, c.message);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(ad->CanShowAd());
    }
}

TEST(AdsSandboxUser, AnAppOpenAdWithinItsAgeShowsAndASecondFullScreenAdWaitsItsTurn) {
    // otherUnits supplies the settings for ids not listed, here both of them. With a user who
    // waits, the first ad stays up and is still in the way when the second is shown.
    SandboxRun run(R"({"appOpenExpirySeconds":60,"otherUnits":{"user":{"action":"wait"}}})");
    auto first = run.Loaded<ads_sdk::AppOpenAd>("a");
    auto second = run.Loaded<ads_sdk::InterstitialAd>("i");
    // Keeps the wait below the 60 s expiry, the counterpart of the 61 s in the test above.
    run.Run(59);
    bool opened = false, failed = false;
    ads_sdk::FullScreenEvents firstEvents, secondEvents;
    firstEvents.opened = [&] { opened = true; };
    secondEvents.failedToPresent = [&](const ads_sdk::AdError&) { failed = true; };
    first->SetEvents(firstEvents);
    second->SetEvents(secondEvents);
    first->Show();
    // Lets the first ad open before the second is asked to show.
    run.Frame();
    second->Show();
    run.Frame();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(failed) << "one full-screen ad at a time";
}

// --- Banners ---------------------------------------------------------------------------------

TEST(AdsSandboxBanners, AViewShowsItselfWhenItsAdLoadsUnlessHiddenBefore) {
    for (const bool hideFirst : {false, true}) {
        SCOPED_TRACE(hideFirst ? "hidden before the load" : "left alone");
        SandboxRun run(R"({"units":{"b":{"tier":"high floor"}}})");
        auto view = run.sdk().CreateBannerView(
            "b", ads_sdk::AdSize::AnchoredAdaptive(ads_sdk::Orientation::Landscape, 350),
            ads_sdk::AdPosition::Bottom);
        int loaded = 0, impressions = 0;
        ads_sdk::BannerEvents events;
        events.loaded = [&] { ++loaded; };
        events.impressionRecorded = [&] { ++impressions; };
        view->SetEvents(events);
        view->Load({});
        // Hiding while the load is pending doesn't cancel it: the loaded event still arrives, but
        // the view stays off the screen until Show is called.
        if (hideFirst) view->Hide();
        run.Run(1);
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(run.sdk().Showing().size(), hideFirst ? 0u : 1u);
        // The three calls run without a frame between them and end with the view on screen, so
        // both rows reach the same state for the checks below.
        view->Show();
        view->Hide();
        view->Show();
        const auto shown = run.sdk().Showing();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Creative::Kind::Banner);
        EXPECT_EQ(shown[0].format, ads_sandbox::Format::Banner);
        EXPECT_EQ(shown[0].position, ads_sdk::AdPosition::Bottom);
        EXPECT_EQ(shown[0].tier, "high floor");
        EXPECT_EQ(shown[0].widthDp, 350);
        EXPECT_EQ(shown[0].heightDp, 50) << "the SDK picks the strip's height";
        // In the row hidden first, the ad has only just appeared and its impression is raised on
        // this frame. In the other row the impression came earlier, and the repeated Show must not
        // add a second.
        run.Frame();
        EXPECT_EQ(impressions, 1) << "once per ad, however often it is shown";
    }
}

TEST(AdsSandboxBanners, ARectangleAtCoordinatesIsTappedOpenAndClosedByTheUser) {
    SandboxRun run(
        R"({"units":{"r":{"closableAfterSeconds":2,"user":{"action":"tap","afterSeconds":1}}}})");
    auto view = run.sdk().CreateBannerViewAt("r", ads_sdk::kMediumRectangle, 40, 30);
    std::vector<std::string> events;
    ads_sdk::BannerEvents handlers;
    handlers.loaded = [&] { events.push_back("loaded"); };
    handlers.paid = [&](const ads_sdk::AdValue&) { events.push_back("paid"); };
    handlers.clicked = [&] { events.push_back("clicked"); };
    handlers.impressionRecorded = [&] { events.push_back("impression"); };
    handlers.opened = [&] { events.push_back("opened"); };
    handlers.closed = [&] { events.push_back("closed"); };
    view->SetEvents(handlers);
    view->Load({});
    // Long enough for the default load of 0.5 s, the tap 1 s later and the close of what the tap
    // opened.
    run.Run(5);
    EXPECT_THAT(events, ElementsAre("loaded", "impression", "paid", "clicked", "opened", "closed"));
    const auto shown = run.sdk().Showing();
    // The user closes what the tap opened, not the view, so the rectangle is still on screen after
    // the closed event.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, ads_sandbox::Format::Rectangle);
    EXPECT_FALSE(shown[0].anchored);
    EXPECT_EQ(shown[0].x, 40);
    EXPECT_EQ(shown[0].y, 30);
}

// --- Start-up --------------------------------------------------------------------------------

TEST(AdsSandboxStartUp, EveryCallCompletesOnceWithTheAdaptersReport) {
    SandboxRun run(
        R"({"startupSeconds":2,"adapters":{"A":{"state":"notReady"},"B":{"state":"ready","latencyMillis":7}}})");
    std::vector<double> completions;
    ads_sdk::InitializationStatus report;
    // One handler serves three calls: the number of entries counts the completions, each entry
    // gives its time, and report keeps the latest status.
    const auto complete = [&](const ads_sdk::InitializationStatus& status) {
        report = status;
        completions.push_back(run.runtime().time().unscaledTime());
    };
    run.sdk().Initialize(complete);
    run.Run(1);
    // Made 1 s into a start-up of 2 s, this call joins the one in progress. It completes at 2 s
    // with the first; a start-up of its own would have ended at 3 s.
    run.sdk().Initialize(complete);
    EXPECT_TRUE(completions.empty());
    run.Run(2);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_NEAR(completions[0], 2, 2 * kFrame);
    EXPECT_NEAR(completions[1], 2, 2 * kFrame) << "a call during start-up ends with it";
    // Start-up is over, so this call doesn't wait another 2 s, yet it still completes on the next
    // frame and not inside the call.
    run.sdk().Initialize(complete);
    EXPECT_EQ(completions.size(), 2u) << "never inside the call";
    run.Frame();
    ASSERT_EQ(completions.size(), 3u);
    ASSERT_EQ(report.adapters.size(), 2u);
    EXPECT_EQ(report.adapters.at("A").state, ads_sdk::AdapterState::NotReady);
    EXPECT_EQ(report.adapters.at("B").latencyMillis, 7);
}

// --- Consent ---------------------------------------------------------------------------------

TEST(AdsSandboxConsent, TheUpdateAndTheFormEndAsTheFileSays) {
    using ads_sdk::ConsentStatus;
    struct Case {
        const char* label;
        const char* consent;
        bool updateError;
        ConsentStatus afterUpdate;
        bool formError;
        ConsentStatus afterForm;
        bool canRequestAds;  // at the end
    };
    // Requests are allowed once consent is obtained or found not to be required. Dismissing the
    // form or failing to show it leaves the status at Required, and a failed update leaves it
    // Unknown; both block requests.
    const Case cases[] = {
        {"not required", R"({"required":false})", false, ConsentStatus::NotRequired, false,
         ConsentStatus::NotRequired, true},
        {"required, answered", R"({"required":true,"form":"answered"})", false,
         ConsentStatus::Required, false, ConsentStatus::Obtained, true},
        {"required, dismissed", R"({"required":true,"form":"dismissed"})", false,
         ConsentStatus::Required, false, ConsentStatus::Required, false},
        {"required, the form fails", R"({"required":true,"form":"failing"})", false,
         ConsentStatus::Required, true, ConsentStatus::Required, false},
        {"given in an earlier session", R"({"required":true,"obtainedBefore":true})", false,
         ConsentStatus::Obtained, false, ConsentStatus::Obtained, true},
        {"the update fails", R"({"required":true,"updateFails":true})", true,
         ConsentStatus::Unknown, false, ConsentStatus::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SandboxRun run(std::string(R"({"consent":)") + c.consent + "}");
        ads_sdk::ConsentInformation& consent = run.sdk().consent();
        EXPECT_FALSE(consent.CanRequestAds()) << "nothing is known before the first update";
        // The outer optional tells whether the callback ran, the inner one whether it brought an
        // error. A single optional couldn't tell a success from a callback that never came.
        std::optional<std::optional<ads_sdk::FormError>> updated;
        consent.RequestConsentInfoUpdate({}, [&](const auto& error) { updated = error; });
        run.Run(1);
        ASSERT_TRUE(updated.has_value());
        EXPECT_EQ(updated->has_value(), c.updateError);
        EXPECT_EQ(consent.consentStatus(), c.afterUpdate);

        std::optional<std::optional<ads_sdk::FormError>> dismissed;
        // The callback is expected in each row, even when no form is needed. After a failed update
        // the status is Unknown, so no form shows and the call ends without an error of its own.
        consent.LoadAndShowConsentFormIfRequired([&](const auto& error) { dismissed = error; });
        run.Frame();
        // A form appears only if the update left the status at Required and the form itself
        // doesn't fail. It is looked for after one frame, before the simulated user has answered
        // it.
        const bool formShows = c.afterUpdate == ConsentStatus::Required && !c.formError;
        EXPECT_EQ(run.sdk().Showing().size(), formShows ? 1u : 0u);
        run.Run(3);
        ASSERT_TRUE(dismissed.has_value());
        EXPECT_EQ(dismissed->has_value(), c.formError);
        EXPECT_EQ(consent.consentStatus(), c.afterForm);
        EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
        EXPECT_TRUE(run.sdk().Showing().empty());
    }
}

TEST(AdsSandboxConsent, ThePrivacyOptionsFormNeedsTheRequirement) {
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required ? "required" : "not required");
        SandboxRun run(required ? R"({"consent":{"required":true}})" : "{}");
        auto& consent = run.sdk().consent();
        // The update's completion is left empty, since the status it sets is what matters here.
        // The run that follows lets it finish before the privacy form is asked for.
        consent.RequestConsentInfoUpdate({}, {});
        run.Run(1);
        std::optional<std::optional<ads_sdk::FormError>> dismissed;
        consent.ShowPrivacyOptionsForm([&](const auto& error) { dismissed = error; });
        run.Run(3);
        ASSERT_TRUE(dismissed.has_value());
        EXPECT_EQ(dismissed->has_value(), !required);
        // This tests the inner optional, so the message is read only when an error was given.
        if (*dismissed) {
            EXPECT_FALSE((*dismissed)->message.empty());
        }
    }
}

// --- Teardown and the record -----------------------------------------------------------------

TEST(AdsSandboxTeardown, NothingIsRaisedAfterAnAdIsDestroyedOrTheSandboxEnds) {
    SandboxRun run;
    auto shown = run.Loaded<ads_sdk::InterstitialAd>("shown");
    auto view = run.sdk().CreateBannerView("b", ads_sdk::kBanner, ads_sdk::AdPosition::Top);
    int events = 0;
    ads_sdk::FullScreenEvents shownEvents;
    shownEvents.opened = [&] { ++events; };
    shownEvents.closed = [&] { ++events; };
    shown->SetEvents(shownEvents);
    ads_sdk::BannerEvents viewEvents;
    viewEvents.loaded = [&] { ++events; };
    view->SetEvents(viewEvents);
    shown->Show();
    view->Load({});
    // Both objects go before any frame has run, so the opening and the load are still pending and
    // have to be dropped with them. The 10 s that follow would otherwise raise them.
    shown->Destroy();
    view->Destroy();
    run.Run(10);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(run.sdk().Showing().empty());

    int completions = 0;
    run.sdk().LoadRewarded("late", {}, [&](auto, const auto&) { ++completions; });
    run.sdk().Initialize([&](const auto&) { ++completions; });
    // Ended with two completions still pending, the rewarded load and the start-up. The teardown
    // line counts both as dropped, and running further must not deliver them.
    run.End();
    run.Run(10);
    EXPECT_EQ(completions, 0);
    const auto lines = run.Lines();
    EXPECT_EQ(lines.back()["event"], "teardown");
    EXPECT_EQ(lines.back()["dropped"], 2);
}

TEST(AdsSandboxRecord, EveryCallAndEventIsOneTimedLineAndARunIsTheSameEachTime) {
    // Each call builds a new sandbox and returns its record as text, so comparing two runs also
    // compares the times and every other field.
    const auto play = [] {
        SandboxRun run(R"({"units":{"hf":{"fill":false},"n":{}}})");
        run.sdk().Initialize({});
        run.Run(1);
        EXPECT_EQ(run.Loaded<ads_sdk::InterstitialAd>("hf"), nullptr);
        auto ad = run.Loaded<ads_sdk::InterstitialAd>("n");
        ad->Show();
        run.Run(10);
        run.End();
        std::vector<std::string> lines;
        for (const auto& line : run.Lines()) lines.push_back(line.dump());
        return lines;
    };
    const auto first = play();
    EXPECT_EQ(first, play());
    std::vector<std::string> kinds;
    double last = 0;
    for (const std::string& text : first) {
        const auto line = nlohmann::json::parse(text);
        // Equal times are accepted, because several lines can be written in the same frame; only a
        // step back in time fails.
        ASSERT_TRUE(line["t"].is_number());
        EXPECT_GE(line["t"].get<double>(), last) << "in time order";
        last = line["t"];
        // A line holds either a call or an event. The prefix keeps the call Show, for one, apart
        // from the events that result from it.
        kinds.push_back(line.contains("call") ? "call " + line["call"].get<std::string>()
                                              : line["event"].get<std::string>());
    }
    // appPaused occurs twice, once after the ad opens and once just before it closes, so the app's
    // pause state has changed back by the time the close is recorded.
    EXPECT_THAT(kinds, ElementsAre("call Initialize", "initialized", "call Load", "failedToLoad",
                                   "call Load", "loaded", "call Show", "opened", "appPaused",
                                   "impression", "paid", "appPaused", "closed", "teardown"));
}

TEST(AdsSandboxRecord, ANewRunDropsWhatTheLastOneLeftPending) {
    SandboxRun run;
    int completions = 0;
    run.sdk().LoadInterstitial("u", {}, [&](auto, const auto&) { ++completions; });
    // The load is still pending at this point. The count stays at 0 after 2 s, longer than a
    // default load takes, so the 1 at the end can only come from the second load.
    run.Restart();
    run.Run(2);
    EXPECT_EQ(completions, 0);
    run.sdk().LoadInterstitial("u", {}, [&](auto, const auto&) { ++completions; });
    run.Run(2);
    EXPECT_EQ(completions, 1) << "the new run's own loads complete";
}

}  // namespace

namespace {

// What offers an ad asks every frame whether it can show; the record keeps the answers that
// change, not a line a frame.
TEST(AdsSandboxRecord, RepeatedCanShowAdQuestionsAreRecordedWhenTheAnswerChanges) {
    SandboxRun run;
    auto ad = run.Loaded<ads_sdk::InterstitialAd>("u");
    ASSERT_NE(ad, nullptr);
    // Reads the whole record again on each call and keeps the CanShowAd answers in order. Lines
    // for events have no "call" field, so value() falls back to an empty text for them.
    auto answers = [&run] {
        std::vector<bool> seen;
        for (const auto& line : run.Lines()) {
            if (line.value("call", "") == "CanShowAd") seen.push_back(line["answer"]);
        }
        return seen;
    };
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(answers(), std::vector<bool>{true});
    // Show changes the answer from true to false. The next hundred questions therefore add one
    // line, the same as the hundred before.
    ad->Show();
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(answers(), (std::vector<bool>{true, false}));
}

}  // namespace
