/*
 * Runs the local remote config against scripted server values, delays and failures, with a virtual
 * clock deciding when a fetch ends. A fetch puts values aside, activation makes them current, and
 * until then reads fall back to the defaults or to an empty static value. Service joins the clock
 * and the config and wraps the usual steps of starting a task, moving the clock and reading the
 * outcome. The final test needs no service: it checks how a value's text converts to typed reads.
 */
#include "sdk/backend/local_remote_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "platform/backend_sdk.h"

namespace {

using backend_sdk::ConfigValue;
using backend_sdk::FetchFailureReason;
using backend_sdk::LastFetchStatus;
using backend_sdk::ValueSource;
using engine::TaskStatus;
using local_backend::LocalRemoteConfig;
using local_backend::RemoteConfigScript;

// The config reports times as this base plus the clock's seconds in milliseconds, so 0.5 s on the
// clock becomes kEpochMs + 500.
constexpr std::uint64_t kEpochMs = 1798761600000;  // clock time 0

struct Service {
    explicit Service(RemoteConfigScript script) : config(std::move(script), clock, kEpochMs) {}

    // Fetches at the clock's moment, lets `seconds` pass, and answers how the fetch ended.
    TaskStatus FetchFor(double seconds, double cacheAge = 0) {
        // The fetch starts before the clock moves. If `seconds` is shorter than the script's
        // delay, the answer is Running and the fetch stays pending for a later advance. The
        // default cache age of 0 makes the fetch go to the server.
        const auto task = config.FetchAsync(cacheAge);
        clock.AdvanceTo(clock.Now() + seconds);
        return task.Status();
    }
    bool Activate() {
        const auto task = config.ActivateAsync();
        // Moves the clock to the moment it already shows, which lets the task finish without time
        // passing.
        clock.AdvanceTo(clock.Now());
        // False stands both for nothing new to activate and for a task that has no result.
        return task.Result().value_or(false);
    }

    // Must stay above config: members are built in this order, and config's constructor is handed
    // the clock.
    engine::VirtualClock clock;
    LocalRemoteConfig config;
};

// Script of a server that holds these values and answers after half a second. Tests add failures
// or later changes to the copy they get.
RemoteConfigScript Holding(std::map<std::string, std::string> values) {
    RemoteConfigScript script;
    script.values = std::move(values);
    script.fetchSeconds = 0.5;
    return script;
}

TEST(LocalRemoteConfig, DefaultsAnswerAsInvariantTextUntilFetchedValuesAreActivated) {
    Service service(Holding({{"IntAdTimes", "5,30"}}));
    (void)service.config.SetDefaultsAsync({{"IntAdTimes", std::string("10,45")},
                                           {"ShowAdmobHfFirst", true},
                                           {"DecInterstImpAfter", std::int64_t{7}},
                                           {"RewardAdsTime", 2.5},
                                           {"delayToShowFreq", 120.0}});
    // Reads afresh at each call, so the same key can be followed from default to remote value.
    const auto value = [&](const char* key) { return service.config.GetValue(key); };
    // Defaults are read back as text: a boolean gets a capital letter, and the whole number 120.0
    // loses its fraction.
    EXPECT_EQ(value("ShowAdmobHfFirst").text, "True");
    EXPECT_EQ(value("DecInterstImpAfter").text, "7");
    EXPECT_EQ(value("RewardAdsTime").text, "2.5");
    EXPECT_EQ(value("delayToShowFreq").text, "120");
    EXPECT_EQ(value("IntAdTimes").source, ValueSource::DefaultValue);
    EXPECT_EQ(value("Unknown").source, ValueSource::StaticValue);
    EXPECT_EQ(value("Unknown").text, "");
    const backend_sdk::ConfigInfo before = service.config.Info();
    EXPECT_EQ(before.lastFetchStatus, LastFetchStatus::Pending);
    // Invalid is also what is reported when there has been no failure, so the status has to be
    // read along with the reason.
    EXPECT_EQ(before.lastFetchFailureReason, FetchFailureReason::Invalid);
    EXPECT_EQ(before.throttledEndTimeMs, 0u);

    EXPECT_EQ(service.FetchFor(0.49), TaskStatus::Running) << "a fetch takes its time";
    // 0.49 + 0.01 reaches the scripted 0.5 s, the moment at which the fetch ends.
    service.clock.Advance(0.01);
    EXPECT_EQ(service.config.Info().lastFetchStatus, LastFetchStatus::Success);
    // The recorded time is when the fetch ended, 500 ms in, and not when it began at 0.
    EXPECT_EQ(service.config.Info().fetchTimeMs, kEpochMs + 500);
    EXPECT_EQ(value("IntAdTimes").text, "10,45") << "fetched, not yet active";
    EXPECT_TRUE(service.Activate());
    EXPECT_EQ(value("IntAdTimes").text, "5,30");
    EXPECT_EQ(value("IntAdTimes").source, ValueSource::RemoteValue);
    // Activation replaces values key by key: a key the server does not hold keeps its default.
    EXPECT_EQ(value("ShowAdmobHfFirst").source, ValueSource::DefaultValue);
    EXPECT_FALSE(service.Activate()) << "already active";
}

TEST(LocalRemoteConfig, TheScriptedFailuresComeFirstAndThenFetchesSucceed) {
    for (const auto reason : {FetchFailureReason::Error, FetchFailureReason::Invalid}) {
        RemoteConfigScript script = Holding({{"k", "v"}});
        script.failFirst = 2;
        script.failWith = reason;
        Service service(script);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            // One second is more than the fetch's 0.5 s, so the attempt has ended when its status
            // is read.
            EXPECT_EQ(service.FetchFor(1), TaskStatus::Faulted) << attempt;
            EXPECT_EQ(service.config.Info().lastFetchStatus, LastFetchStatus::Failure);
            EXPECT_EQ(service.config.Info().lastFetchFailureReason, reason);
            EXPECT_FALSE(service.Activate()) << "nothing fetched";
        }
        EXPECT_EQ(service.FetchFor(1), TaskStatus::Succeeded);
        // A success resets the reason to Invalid, so the last failure does not linger.
        EXPECT_EQ(service.config.Info().lastFetchFailureReason, FetchFailureReason::Invalid);
        EXPECT_TRUE(service.Activate());
        EXPECT_EQ(service.config.GetValue("k").text, "v");
        // Failed attempts reach the server too: two failures and one success make 3.
        EXPECT_EQ(service.config.ServerFetches(), 3);
    }
}

// A throttled failure opens a window in which fetches fail at once without reaching the server.
TEST(LocalRemoteConfig, AThrottledFailureRefusesFetchesUntilItsWindowHasPassed) {
    RemoteConfigScript script = Holding({{"k", "v"}});
    script.failFirst = 1;
    script.failWith = FetchFailureReason::Throttled;
    script.throttleSeconds = 60;
    Service service(script);
    EXPECT_EQ(service.FetchFor(1), TaskStatus::Faulted);
    EXPECT_EQ(service.config.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The window opens when the failure arrives, not when the fetch starts: 0.5 s + 60 s = 60.5 s,
    // or 60500 ms after the base.
    EXPECT_EQ(service.config.Info().throttledEndTimeMs, kEpochMs + 60'500);

    service.clock.AdvanceTo(40);
    // No time passes in this call, yet the task has already failed. The unchanged count of 1 below
    // shows that the server was not asked.
    EXPECT_EQ(service.FetchFor(0), TaskStatus::Faulted) << "refused at once";
    EXPECT_EQ(service.config.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(service.config.ServerFetches(), 1);

    // Exactly the end of the window, which no longer belongs to it: a fetch started now goes
    // through.
    service.clock.AdvanceTo(60.5);
    EXPECT_EQ(service.FetchFor(1), TaskStatus::Succeeded);
    EXPECT_EQ(service.config.ServerFetches(), 2);
}

TEST(LocalRemoteConfig, AFetchWithinTheCacheAgeOfTheLatestSuccessDoesNotAskTheServer) {
    RemoteConfigScript script = Holding({{"k", "old"}});
    // From 30 s on the server holds "new", so a fetch that really asks can be told from one
    // answered from the cache.
    script.changes.push_back({30, {{"k", "new"}}});
    Service service(script);
    EXPECT_EQ(service.FetchFor(1), TaskStatus::Succeeded);
    EXPECT_TRUE(service.Activate());
    service.clock.AdvanceTo(40);
    // The success came at 0.5 s and is 39.5 s old, well within 3600 s. "old" therefore stays,
    // although the server has changed by now.
    EXPECT_EQ(service.FetchFor(0, 3600), TaskStatus::Succeeded) << "answered from the cache";
    EXPECT_EQ(service.config.ServerFetches(), 1);
    EXPECT_FALSE(service.Activate());
    EXPECT_EQ(service.config.GetValue("k").text, "old");

    // The server last answered 39.5 s ago, which is more than the 0.9 s allowed, and the fetch
    // again needs its half second.
    EXPECT_EQ(service.FetchFor(1, 0.9), TaskStatus::Succeeded) << "under a second: always asks";
    EXPECT_EQ(service.config.ServerFetches(), 2);
    EXPECT_TRUE(service.Activate());
    EXPECT_EQ(service.config.GetValue("k").text, "new") << "the change made at 30 s";
}

TEST(LocalRemoteConfig, ASetDefaultsReplacesEveryEarlierDefault) {
    Service service(Holding({}));
    (void)service.config.SetDefaultsAsync({{"a", std::string("1")}, {"b", std::string("2")}});
    const auto task = service.config.SetDefaultsAsync({{"b", std::string("3")}});
    service.clock.AdvanceTo(service.clock.Now());
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    // "a" was in the first set alone. Had the two sets been merged, it would still answer as a
    // default.
    EXPECT_EQ(service.config.GetValue("a").source, ValueSource::StaticValue);
    EXPECT_EQ(service.config.GetValue("b").text, "3");
}

// A text with the result expected from each typed read; nullopt means that the read must fail.
struct ReadCase {
    const char* text;
    std::optional<bool> boolean;
    std::optional<std::int64_t> integer;
    std::optional<double> number;
};

// The typed reads of the texts a remote value may hold: what converts, and what fails.
TEST(ConfigValue, TypedReadsConvertTheTextOrFail) {
    // Words count as booleans in upper or lower case, but of the numbers just 1 and 0 do. Blanks
    // around a number are accepted, a thousands comma is not, and "5.0" is no integer.
    // 9223372036854775807 is the largest 64-bit integer; one more fails as an integer but still
    // reads as a double. 1e400 is beyond the range of a double, and NaN and inf are refused as
    // well.
    const ReadCase cases[] = {
        {"True", true, std::nullopt, std::nullopt},
        {"yes", true, std::nullopt, std::nullopt},
        {"ON", true, std::nullopt, std::nullopt},
        {"off", false, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt},
        {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},
        {" -42 ", std::nullopt, -42, -42.0},
        {"+7", std::nullopt, 7, 7.0},
        {"5.0", std::nullopt, std::nullopt, 5.0},
        {"1,000", std::nullopt, std::nullopt, std::nullopt},
        {"9223372036854775807", std::nullopt, INT64_MAX, 9223372036854775807.0},
        {"9223372036854775808", std::nullopt, std::nullopt, 9223372036854775808.0},
        {"-9223372036854775809", std::nullopt, std::nullopt, -9223372036854775809.0},
        {"1e400", std::nullopt, std::nullopt, std::nullopt},
        {"NaN", std::nullopt, std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ConfigValue value{c.text, ValueSource::RemoteValue};
        const auto boolean = value.BooleanValue();
        const auto integer = value.LongValue();
        const auto number = value.DoubleValue();
        // Success is compared before the values, so a read that fails unexpectedly shows its error
        // text. A mismatch here ends the test, and the cases after it are not run.
        ASSERT_EQ(boolean.ok(), c.boolean.has_value()) << boolean.error();
        ASSERT_EQ(integer.ok(), c.integer.has_value()) << integer.error();
        ASSERT_EQ(number.ok(), c.number.has_value()) << number.error();
        EXPECT_EQ(boolean ? std::optional(*boolean) : std::nullopt, c.boolean);
        EXPECT_EQ(integer ? std::optional(*integer) : std::nullopt, c.integer);
        EXPECT_EQ(number ? std::optional(*number) : std::nullopt, c.number);
        // The text comes back untouched, so " -42 " keeps its blanks even though the numeric reads
        // ignore them.
        EXPECT_EQ(value.StringValue(), c.text);
    }
}

}  // namespace
