#include "backend/firebase_messaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/firebase_initializer.h"
#include "backend/push_reward.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "support/local_backend_run.h"
#include "world/on0_time_scale_handler.h"

namespace {

using engine::LogLevel;
using Halvane::Firebase::FirebaseInitializer;
using Halvane::Firebase::FirebaseMessaging;

// The backend up and a receiver of push messages on the initializer's object, as the boot scene
// has them; the addresses the app was asked to open are kept.
struct PushRun : testing_support::LocalBackendRun {
    PushRun() { Start(); }

    void Start() {
        FirebaseInitializer* initializer = FirebaseInitializer::Instance();
        receiver = &initializer->object().AddComponent<FirebaseMessaging>();
        runtime().application().SetUrlOpener([this](const std::string& a) { opened.push_back(a); });
        FramesPastTheCheck();
    }
    // Quits as the app does (the preferences saved), then starts again on the same data folder.
    void QuitAndStartAgain() {
        (void)runtime().Shutdown();
        Restart();
        Start();
    }

    void Push(const std::string& message) {
        ASSERT_TRUE(backend().localMessaging().Push(message));
        // Handed over on the clock's worker, then handled on the next frame.
        Frame();
        Frame();
    }
    int Earning() { return runtime().preferences().GetInt("Earning", 0); }
    int EarningOnDisk() { return OnDisk()->GetInt("Earning", 0); }

    FirebaseMessaging* receiver = nullptr;
    std::vector<std::string> opened;
};

TEST(FirebaseMessaging, AttachesOnceTheBackendIsReadyAndTakesAnAmountWithoutDelayAtOnce) {
    PushRun run;
    EXPECT_TRUE(run.receiver->inited);
    run.Push(R"({"money": "100"})");
    run.Frame();
    EXPECT_EQ(run.Earning(), 100);
    // A reward is progress for good: it is on the disk by the end of its frame.
    EXPECT_EQ(run.EarningOnDisk(), 100);
    EXPECT_FALSE(run.OnDisk()->HasKey(Halvane::Firebase::kEarningPendingKey));
}

TEST(FirebaseMessaging, RewardsComeAfterTheirDelayOfGameTimeEachOnItsOwn) {
    PushRun run;
    run.Push(R"({"money": "100_5", "gems": "3_2"})");
    run.Run(1.9);
    EXPECT_EQ(run.Earning(), 0);
    run.Run(0.2);
    EXPECT_EQ(run.Earning(), 3);
    // Game time stands still while the game is frozen: the money's delay waits with it.
    run.runtime().time().SetTimeScale(0);
    run.Run(10);
    EXPECT_EQ(run.Earning(), 3);
    run.runtime().time().SetTimeScale(1);
    run.Run(3.1);
    EXPECT_EQ(run.Earning(), 103);
}

TEST(FirebaseMessaging, OpensOnlyWebAndStoreLinksAndGrantsNothingForALink) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"https://halvane.example/news", true},
        {"http://halvane.example/", true},
        {"market://details?id=com.halvane.hunt", true},
        {"HTTPS://play.google.com/store/apps/details?id=x", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        PushRun run;
        run.Push(std::string(R"({"link": ")") + c.link + "\"}");
        EXPECT_EQ(run.opened,
                  c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        EXPECT_EQ(run.log().Count(LogLevel::Error, "Refused to open"), c.opens ? 0 : 1);
        EXPECT_EQ(run.Earning(), 0);
    }
}

TEST(FirebaseMessaging, ABadRewardIsRefusedWithALineAndLeavesTheRestOfTheMessageAndTheRunnerAlone) {
    PushRun run;
    int ran = 0;
    Halvane::Quality::On0TimeScaleHandler::Instance()->Run([&] { ++ran; });
    run.Push(R"({"money": "-5", "gems": "7", "link": "https://halvane.example/"})");
    run.Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(run.Earning(), 7);
    EXPECT_EQ(run.opened.size(), 1u);
    EXPECT_EQ(run.log().Count(LogLevel::Error, "push data \"money\": the amount must be"), 1);
    // Nothing is waiting for the refused one.
    EXPECT_FALSE(run.runtime().preferences().HasKey(Halvane::Firebase::kEarningPendingKey));
}

TEST(FirebaseMessaging, EarningStopsAtItsCeilingInsteadOfOverflowing) {
    PushRun run;
    run.runtime().preferences().SetInt("Earning", 2147483600);
    run.Push(R"({"money": "2147483647"})");
    run.Frame();
    EXPECT_EQ(run.Earning(), 2147483647);
    EXPECT_EQ(run.log().Count(LogLevel::Warning, "beyond what it holds"), 1);
}

TEST(FirebaseMessaging, AMessageWithoutDataDoesNothing) {
    PushRun run;
    run.Push(R"({"messageId": "empty", "data": {}})");
    run.Run(1);
    EXPECT_EQ(run.Earning(), 0);
    EXPECT_TRUE(run.opened.empty());
}

TEST(FirebaseMessaging, TheSameMessageTwiceIsRewardedOnceAndADifferentIdAgain) {
    PushRun run;
    run.Push(R"({"money": "10"})");
    run.Push(R"({"money": "10"})");
    run.Frame();
    EXPECT_EQ(run.Earning(), 10);
    run.Push(R"({"messageId": "gift-2", "data": {"money": "10"}})");
    run.Frame();
    EXPECT_EQ(run.Earning(), 20);
    // A later run on the same data folder takes neither again.
    run.QuitAndStartAgain();
    run.Push(R"({"money": "10"})");
    run.Push(R"({"messageId": "gift-2", "data": {"money": "10"}})");
    run.Run(1);
    EXPECT_EQ(run.Earning(), 20);
}

TEST(FirebaseMessaging, ARewardStillWaitingAtQuitIsAddedWhenTheGameNextStartsAndOnlyThen) {
    PushRun run;
    run.Push(R"({"money": "50_10", "gems": "5"})");
    run.Run(2);
    EXPECT_EQ(run.Earning(), 5);
    // What a crash now would keep: the reward added, and the one waiting noted beside it.
    EXPECT_EQ(run.OnDisk()->GetInt(Halvane::Firebase::kEarningPendingKey), 50);

    run.QuitAndStartAgain();
    EXPECT_EQ(run.Earning(), 55);
    EXPECT_FALSE(run.runtime().preferences().HasKey(Halvane::Firebase::kEarningPendingKey));
    EXPECT_EQ(run.EarningOnDisk(), 55);
    // The routine of the run that ended is gone with it: nothing more comes later.
    run.Run(12);
    EXPECT_EQ(run.Earning(), 55);
    run.QuitAndStartAgain();
    EXPECT_EQ(run.Earning(), 55);
}

TEST(FirebaseMessaging, ADestroyedReceiverHearsNoMoreMessages) {
    PushRun run;
    run.runtime().Destroy(*run.receiver);
    run.Frame();
    run.Push(R"({"money": "10"})");
    run.Run(1);
    EXPECT_EQ(run.Earning(), 0);
}

}  // namespace
