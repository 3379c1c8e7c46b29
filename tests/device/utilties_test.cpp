// The device utilities over the desktop's helper classes: the store link through the game's
// allow-list, connectivity from the device profile, toasts on the run's clock, and every call
// surviving an Android side that fails.
#include "device/utilties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_run.h"

namespace {

using Halvane::Utilties;
using testing_support::DeviceRun;

// A device profile under which the helper class fails, for checking that callers get plain answers
// and an error in the log.
constexpr const char* kFailingUtilties = R"({"failing": ["com.halvane.utilities.Utilties"]})";

TEST(UtiltiesTest, OnlyWebAndStoreLinksReachTheStore) {
    struct Case {
        const char* address;
        bool handedOn;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.halvane.hunt", true},
        {"market://details?id=com.halvane.hunt", true},
        {"HTTP://example.org", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;end", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A new run for each row starts with no links and an empty log, so both checks below speak
        // for this address alone.
        DeviceRun run;
        Utilties::OpenLinkInPlayStore(c.address);
        EXPECT_EQ(run.side->links().size(), c.handedOn ? 1u : 0u) << c.address;
        EXPECT_EQ(run.log().Contains("refused to open"), !c.handedOn) << c.address;
    }
}

TEST(UtiltiesTest, ConnectivityComesFromTheProfileAndReachabilityFromTheEngine) {
    {
        // The profile starts offline and goes online at 10 s; running 11 s passes that change. The
        // enclosing block ends this run before the failing one is built, as its destructor
        // uninstalls the Android side.
        DeviceRun run(R"({"connected": false, "changes": [{"at": 10, "connected": true}]})");
        EXPECT_FALSE(Utilties::IsConnected());
        run.Run(11);
        EXPECT_TRUE(Utilties::IsConnected());
        // Reachability is the engine's own answer, apart from the Android side's.
        EXPECT_TRUE(Utilties::IsNetworkAvailable());
        run.runtime().application().SetReachability(engine::NetworkReachability::NotReachable);
        EXPECT_FALSE(Utilties::IsNetworkAvailable());
        run.runtime().application().SetReachability(engine::NetworkReachability::ViaCarrierData);
        EXPECT_TRUE(Utilties::IsNetworkAvailable());
    }
    DeviceRun failing(kFailingUtilties);
    EXPECT_FALSE(Utilties::IsConnected());
    EXPECT_TRUE(failing.log().Contains("Utilties: getInstance failed"));
}

TEST(UtiltiesTest, AToastShowsForItsTimeThenTheNextOne) {
    DeviceRun run;
    Utilties::ShowToast("Level 2 is open");
    Utilties::ShowToast("Second");
    EXPECT_EQ(run.side->ToastShown(), "Level 2 is open");
    // With T for kToastSeconds, the checks fall at T - 0.25, T + 0.25 and 2T + 0.5: just before
    // the first toast ends, just after the second has taken over, and after both are gone.
    run.Run(desktop_android::kToastSeconds - 0.25);
    EXPECT_EQ(run.side->ToastShown(), "Level 2 is open");
    run.Run(0.5);
    EXPECT_EQ(run.side->ToastShown(), "Second");
    run.Run(desktop_android::kToastSeconds + 0.25);
    EXPECT_EQ(run.side->ToastShown(), "");
    EXPECT_TRUE(run.log().Contains("Toast: Level 2 is open"));
}

TEST(UtiltiesTest, EmptyLongAndFailedToastsLeaveTheGameGoing) {
    DeviceRun run;
    Utilties::ShowToast("");
    EXPECT_EQ(run.side->ToastShown(), "");
    EXPECT_TRUE(run.log().Contains("an empty text, not shown"));
    Utilties::ShowToast(std::string(100000, 'x') + "\nend");
    const std::string shown = run.side->ToastShown();
    // The 40 bytes leave room for what may be added to a shortened text beyond the limit itself.
    EXPECT_LE(shown.size(), desktop_android::kMostToastBytes + 40);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    // A backlog keeps the one showing and the latest ones.
    for (int i = 0; i < 20; ++i) Utilties::ShowToast("t" + std::to_string(i));
    run.Run(desktop_android::kToastSeconds + 0.1);
    // The long toast has just run out, so the oldest one kept is up. The limit counts the toast
    // that was showing: if it were 5, four of t0 to t19 would wait and t16 would come first.
    EXPECT_EQ(run.side->ToastShown(),
              "t" + std::to_string(20 - desktop_android::kMostQueuedToasts + 1));

    // Its Android side replaces the one of the run above, which is still alive, so the calls below
    // reach the failing class.
    DeviceRun failing(kFailingUtilties);
    Utilties::ShowToast("never");
    Utilties::OpenLinkInPlayStore("https://example.org");
    EXPECT_TRUE(failing.side->toasts().empty());
    EXPECT_TRUE(failing.side->links().empty());
    // One error at least for each of the two calls, the toast and the link.
    EXPECT_GE(failing.log().Count(engine::LogLevel::Error, "Utilties: "), 2);
}

}  // namespace
