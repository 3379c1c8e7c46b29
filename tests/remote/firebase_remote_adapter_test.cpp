#include "remote/firebase_remote_adapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "remote/remote_config_manager.h"
#include "sdk/backend/local_remote_config.h"
#include "support/local_backend_run.h"

namespace {

using engine::LogLevel;
using Halvane::RemoteData::RemoteConfigManager;
using Halvane::RemoteData::RemoteConfigValueSource;
using Halvane::RemoteData::Adapters::FirebaseRemoteAdapter;
using local_backend::RemoteConfigScript;
using Name = Halvane::RemoteData::RemoteConfigParameterName;

constexpr double kCheck = testing_support::LocalBackendRun::kDependencyCheckSeconds;
// How far a moment may lie off: each hand-over to the main thread and each delayed action takes
// effect at a frame's step, so a few frames are added on the way.
constexpr double kFrames = 6 * testing_support::EngineHarness::kFrame;

struct Report {
    bool updated;
    std::int32_t tries;
    double at;  // clock seconds
};

local_backend::LocalBackend::Options Serving(RemoteConfigScript script, double check = kCheck) {
    local_backend::LocalBackend::Options options;
    options.dependencyCheckSeconds = check;
    options.remoteConfig = std::move(script);
    return options;
}

RemoteConfigScript Failing(int failures, backend_sdk::FetchFailureReason reason,
                           double fetchSeconds = 0.5) {
    RemoteConfigScript script;
    script.values = {{"DecInterstImpAfter", "3"}, {"IntAdTimes", "5,30"}};
    script.failFirst = failures;
    script.failWith = reason;
    script.fetchSeconds = fetchSeconds;
    return script;
}

// The game's first frame makes the manager, as the boot scene does; the listener records every
// report with its moment.
struct RemoteRun : testing_support::LocalBackendRun {
    // `critical` answers the adapter's question whether memory is critical.
    explicit RemoteRun(local_backend::LocalBackend::Options options, bool critical = false)
        : LocalBackendRun(std::move(options)) {
        FirebaseRemoteAdapter::SetCriticalMemoryCheck([critical] { return critical; });
        manager = RemoteConfigManager::Instance();
        manager->AddListener(this, [this](bool updated, std::int32_t tries) {
            reports.push_back({updated, tries, clock().Now()});
        });
    }
    // Then one frame more, in which the adapter's log lines of the moment are written.
    void RunUntilReports(std::size_t count, double seconds) {
        RunUntil([&] { return reports.size() >= count; }, seconds);
        Frame();
    }
    int Logged(const char* text) { return log().Count(LogLevel::Error, text); }

    RemoteConfigManager* manager = nullptr;
    std::vector<Report> reports;
};

// Failed fetches are reported and retried 40 s after their report, on the unscaled clock, so
// also while the game's time scale is 0; the successful one is the last report, and no fetch
// follows it.
TEST(FirebaseRemoteAdapter, FailedFetchesAreRetriedEvery40SecondsUntilOneSucceeds) {
    for (const double timeScale : {1.0, 0.0}) {
        SCOPED_TRACE(timeScale);
        RemoteRun run(Serving(Failing(2, backend_sdk::FetchFailureReason::Error)));
        run.runtime().time().SetTimeScale(timeScale);
        run.RunUntilReports(3, 200);
        ASSERT_EQ(run.reports.size(), 3u);
        const auto& r = run.reports;
        EXPECT_FALSE(r[0].updated);
        EXPECT_EQ(r[0].tries, 1);
        EXPECT_FALSE(r[1].updated);
        EXPECT_EQ(r[1].tries, 2);
        EXPECT_TRUE(r[2].updated);
        EXPECT_EQ(r[2].tries, 3);
        // The dependency check, the fetch and the report's half second come first.
        EXPECT_NEAR(r[0].at, kCheck + 0.5 + 0.5, kFrames);
        for (int i = 1; i < 3; ++i) {
            // 40 s, then the fetch's half second, then the report's.
            EXPECT_NEAR(r[i].at - r[i - 1].at, 41.0, kFrames) << i;
        }
        EXPECT_EQ(run.Logged("aaa FBRemote Fetch failed for unknown reason"), 2);
        EXPECT_EQ(run.Logged("aaa FBRemote Remote data loaded and ready."), 1);
        EXPECT_EQ(run.manager->GetLongValue(Name::DecInterstImpAfter), 3);
        EXPECT_EQ(run.manager->GetValueSource(Name::DecInterstImpAfter),
                  RemoteConfigValueSource::Remote);
        EXPECT_EQ(run.manager->GetValueSource(Name::incFreqTime), RemoteConfigValueSource::Default);

        run.Run(200);
        EXPECT_EQ(run.reports.size(), 3u) << "nothing reaches the manager after the success";
        EXPECT_EQ(run.backend().localRemoteConfig().ServerFetches(), 3);
    }
}

TEST(FirebaseRemoteAdapter, EachFailureIsLoggedAsTheServiceGivesItsReason) {
    struct Case {
        backend_sdk::FetchFailureReason reason;
        const char* line;
    } cases[] = {
        {backend_sdk::FetchFailureReason::Error, "aaa FBRemote Fetch failed for unknown reason"},
        {backend_sdk::FetchFailureReason::Invalid,
         "aaa FBRemote Fetch failed for unknown reason 2"},
        // The failure ends at 0.6 s, and the window lasts the script's 60 s from there.
        {backend_sdk::FetchFailureReason::Throttled,
         "aaa FBRemote Fetch throttled until 01/01/2027 00:01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RemoteRun run(Serving(Failing(1, c.reason)));
        run.RunUntilReports(1, 10);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_FALSE(run.reports[0].updated);
        EXPECT_EQ(run.Logged(c.line), 1);
        EXPECT_EQ(run.manager->GetLongValue(Name::DecInterstImpAfter), 7) << "the default stands";
    }
}

// A fetch still under way when the time-out passes: the manager hears once, early, with the
// defaults, and again when the fetch ends; with memory critical the time-out is 10 s.
TEST(FirebaseRemoteAdapter, TheStartUpTimeOutReportsOnceWhenNoAttemptHasReportedByThen) {
    for (const bool critical : {false, true}) {
        SCOPED_TRACE(critical ? "memory critical" : "memory fine");
        RemoteRun run(Serving(Failing(0, backend_sdk::FetchFailureReason::Error, 60)), critical);
        run.RunUntilReports(1, 50);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_FALSE(run.reports[0].updated);
        EXPECT_EQ(run.reports[0].tries, 1);
        EXPECT_NEAR(run.reports[0].at, critical ? 10.0 : 35.0, kFrames);
        EXPECT_EQ(run.Logged("aaa FBRemote tempory action fired."), 1);
        EXPECT_TRUE(run.manager->IsLoaded());
        EXPECT_EQ(run.manager->GetLongValue(Name::DecInterstImpAfter), 7);

        run.RunUntilReports(2, 60);
        ASSERT_EQ(run.reports.size(), 2u);
        EXPECT_TRUE(run.reports[1].updated);
        EXPECT_NEAR(run.reports[1].at, kCheck + 60 + 0.5, kFrames);
        EXPECT_EQ(run.Logged("tempory action fired."), 1) << "never rescheduled";
    }
}

// Before the backend is up, the time-out makes no report; the fetch starts once it is.
TEST(FirebaseRemoteAdapter, TheTimeOutIsSilentWhileTheBackendIsNotUpAndTheFetchWaitsForIt) {
    RemoteRun run(Serving(Failing(0, backend_sdk::FetchFailureReason::Error), 50));
    run.Run(45);
    EXPECT_TRUE(run.reports.empty());
    EXPECT_FALSE(run.manager->IsLoaded());
    EXPECT_EQ(run.backend().localRemoteConfig().ServerFetches(), 0);
    run.RunUntilReports(1, 20);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].updated);
    EXPECT_EQ(run.reports[0].tries, 1);
    EXPECT_EQ(run.Logged("tempory action fired."), 0);
}

// The adapter goes with its manager; work of its own still on the way (a fetch on a worker, a
// retry on the runner) then reaches nobody.
TEST(FirebaseRemoteAdapter, WorkStillOnTheWayWhenTheManagerGoesReachesNobody) {
    for (const double destroyAt : {kCheck + 0.2, 20.0}) {
        SCOPED_TRACE(destroyAt);
        RemoteRun run(Serving(Failing(1, backend_sdk::FetchFailureReason::Error)));
        run.RunUntil([&] { return run.clock().Now() >= destroyAt; }, 30);
        const std::size_t before = run.reports.size();
        run.runtime().Destroy(run.manager->object());
        run.Run(100);
        EXPECT_EQ(run.reports.size(), before);
        EXPECT_EQ(RemoteConfigManager::Existing(), nullptr);
        EXPECT_LE(run.backend().localRemoteConfig().ServerFetches(), 1);
    }
}

struct ValueCase {
    const char* key;
    const char* remote;
    Name name;
    Halvane::RemoteData::RemoteConfigValue expected;
    const char* logged;  // null: nothing
};

// Remote texts as each parameter's type reads them; one that does not convert leaves the default
// in place with a line saying why, and the getters go on answering.
TEST(FirebaseRemoteAdapter, RemoteValuesAreConvertedToTheirTypeOrLeaveTheOldValue) {
    const ValueCase cases[] = {
        {"delayToShowFreq", "1,5", Name::delayToShowFreq, 1.5, nullptr},
        {"countDownTimeFreq", " (2.5) ", Name::countDownTimeFreq, -2.5, nullptr},
        {"RewardAdsTime", "abc", Name::RewardAdsTime, 2.0, "aaa FBRemote Fail parse RewardAdsTime"},
        {"AdsFailCheckTime", "NaN", Name::AdsFailCheckTime, 70.0,
         "aaa FBRemote Fail parse AdsFailCheckTime"},
        {"delayToShowFreq", "1e400", Name::delayToShowFreq, 120.0, "Fail parse delayToShowFreq"},
        {"DecInterstImpAfter", "5.0", Name::DecInterstImpAfter, std::int64_t{7},
         "aaa FBRemote Remote config error while parsing DecInterstImpAfter, with value: 5.0 to "
         "type Long exception:"},
        {"incFreqTime", "99999999999999999999", Name::incFreqTime, std::int64_t{2},
         "Remote config error while parsing incFreqTime"},
        {"BuyItemId", " -12 ", Name::BuyItemId, std::int64_t{-12}, nullptr},
        {"ShowMiniGame", "yes", Name::ShowMiniGame, true, nullptr},
        {"ShowAdmobHfFirst", "maybe", Name::ShowAdmobHfFirst, true,
         "Remote config error while parsing ShowAdmobHfFirst, with value: maybe to type Boolean"},
        {"IntAdTimes", "", Name::InterstitialAdTimes, std::string(), nullptr},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.remote);
        RemoteConfigScript script;
        script.values = {{c.key, c.remote}, {"AdmobInterstitialSpecialId", "ca-app-pub-x"}};
        RemoteRun run(Serving(script));
        run.RunUntilReports(1, 10);
        ASSERT_EQ(run.reports.size(), 1u);
        const auto parameter = run.manager->GetParameter(c.name);
        ASSERT_TRUE(parameter.has_value());
        EXPECT_EQ(parameter->Value, c.expected);
        EXPECT_EQ(run.manager->GetValueSource(c.name),
                  c.logged ? RemoteConfigValueSource::Default : RemoteConfigValueSource::Remote);
        EXPECT_EQ(c.logged ? run.Logged(c.logged) : 1, 1);
        EXPECT_EQ(run.log().Count(LogLevel::Error, "aaa FBRemote "), c.logged ? 2 : 1)
            << "the loaded line, and the conversion's";
        EXPECT_EQ(run.manager->GetStringValue(Name::AdmobInterstitialSpecialId), "");
    }
}

TEST(FirebaseRemoteAdapter, InvariantParseDoubleReadsTheInvariantFormsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool parsed;
        double value;
    } cases[] = {
        {"2", true, 2},          {"2,5", true, 2.5},  {" 2.5 ", true, 2.5}, {"-1.5", true, -1.5},
        {"1.5-", true, -1.5},    {"(3)", true, -3},   {"1e3", true, 1000},  {"+4", true, 4},
        {"\xC2\xA4 5", true, 5}, {"", false, 0},      {"abc", false, 0},    {"NaN", false, 0},
        {"Infinity", false, 0},  {"1e309", false, 0}, {"--1", false, 0},    {"1.2.3", false, 0},
        {"- 1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 99;
        EXPECT_EQ(FirebaseRemoteAdapter::InvariantParseDouble(c.text, value), c.parsed);
        EXPECT_EQ(value, c.parsed ? c.value : 99.0) << "untouched when refused";
    }
}

}  // namespace
