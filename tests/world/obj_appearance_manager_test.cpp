// The appearance manager's sweep: how many markers a check examines, how the list wraps, and the
// boundary of the distance.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/engine_fixture.h"
#include "world/obj_appearance_manager.h"

namespace {

using Halvane::Quality::ObjAppearanceManager;
using Halvane::Quality::RunTimeGenObj;

// Call Markers() before Manager(), because the manager collects the markers that are switched on
// when it is created. The player stands at the origin unless a test moves it.
class ObjAppearanceManagerTest : public testing_support::EngineTest {
  protected:
    // `count` markers switched on, `spacing` metres apart along x from the origin.
    void Markers(int count, float spacing) {
        for (int i = 0; i < count; ++i) {
            engine::Object& object = runtime().CreateObject("Marker " + std::to_string(i));
            // The object is placed before its marker is added. A spacing of 0 puts all of them at
            // the origin.
            object.SetWorldPosition({static_cast<float>(i) * spacing, 0, 0});
            markers.push_back(object.AddComponent<RunTimeGenObj>().ref<RunTimeGenObj>());
        }
    }
    ObjAppearanceManager& Manager() {
        auto& manager = runtime().CreateObject("Manager").AddComponent<ObjAppearanceManager>();
        manager.player = player.ref();
        return manager;
    }

    engine::Object& player = runtime().CreateObject("Player");
    std::vector<engine::Ref<RunTimeGenObj>> markers;
};

TEST_F(ObjAppearanceManagerTest, AllOf250AreReachedInThreeChecksAbout0Point9SecondsApart) {
    player.SetWorldPosition({1e6f, 0, 0});  // far from every marker: each check hides what it sees
    Markers(250, 1);
    ObjAppearanceManager& manager = Manager();
    ASSERT_EQ(manager.list.size(), 250u);
    const auto hidden = [&] {
        int count = 0;
        for (const auto& marker : markers) count += marker->isVisible ? 0 : 1;
        return count;
    };
    // The first check comes with the first frame and doesn't wait for the 0.9 s.
    Frame();
    EXPECT_EQ(hidden(), 101) << "processOneFrame + 1 markers per check";
    Run(0.85);
    EXPECT_EQ(hidden(), 101) << "no check before 0.9 s have passed";
    // 0.85 + 0.1 = 0.95 s have now passed since the first check, so the second one has run.
    Run(0.1);
    EXPECT_EQ(hidden(), 202);
    Run(0.9);
    EXPECT_EQ(hidden(), 250);
    // Three checks of 101 examine 303 entries. The third hides the last 48 markers and goes on
    // from the front, so the next check starts at 303 - 250 = 53.
    EXPECT_EQ(manager.index, 303 - 250) << "the list wraps";
}

TEST_F(ObjAppearanceManagerTest, ALargeListIsSweptInCeilOfCountOverTheChecksSize) {
    struct Case {
        int markers, processOneFrame, checks;
    };
    // A check examines processOneFrame + 1 markers: 5000 / 101 rounds up to 50, 5400 / 501 to 11,
    // and a count of 0 still examines one marker at a time, so 7 take 7 checks.
    for (const Case c : {Case{5000, 100, 50}, Case{5400, 500, 11}, Case{7, 0, 7}}) {
        SCOPED_TRACE(std::to_string(c.markers) + " markers, " + std::to_string(c.processOneFrame));
        // Each case gets a run of its own, so markers of the case before it are neither collected
        // nor counted.
        testing_support::EngineHarness run;
        engine::Object& far = run.runtime().CreateObject("Player");
        far.SetWorldPosition({-1e6f, 0, 0});
        for (int i = 0; i < c.markers; ++i)
            run.runtime().CreateObject("M").AddComponent<RunTimeGenObj>();
        auto& manager = run.runtime().CreateObject("Manager").AddComponent<ObjAppearanceManager>();
        manager.player = far.ref();
        manager.processOneFrame = c.processOneFrame;
        for (int check = 0; check < c.checks; ++check) {
            // The search finds only markers that are switched on. One must be left before every
            // check, which shows that fewer checks would not have been enough.
            EXPECT_FALSE(run.runtime().FindObjectsOfType<RunTimeGenObj>().empty());
            // Called directly, with no frames stepped, so the wait between checks doesn't apply
            // and no check of the manager's own is added.
            manager.Examine();
        }
        EXPECT_TRUE(run.runtime().FindObjectsOfType<RunTimeGenObj>().empty())
            << "every marker reached within the expected checks";
    }
}

TEST_F(ObjAppearanceManagerTest, TheBoundaryHidesAtTheDistanceAndShowsJustInside) {
    Markers(2, 0);
    markers[0]->object().SetWorldPosition({49.9f, 0, 0});
    markers[0]->object().SetActive(false);  // records 49.9 m
    markers[1]->object().SetWorldPosition({0, 0, 50});
    // Switching off and on again records the new place and leaves the marker on, so the manager
    // collects this one itself.
    markers[1]->object().SetActive(false);
    markers[1]->object().SetActive(true);  // on, recorded at exactly 50 m
    ObjAppearanceManager& manager = Manager();
    // Collected at creation: only markers switched on are managed; the one off is added by hand
    // as a level whose objects were on when its manager came would have it.
    manager.list.insert(manager.list.begin(), markers[0]);
    // 1 + 1 = 2 markers, so a single check covers the whole list.
    manager.processOneFrame = 1;
    manager.Examine();
    EXPECT_TRUE(markers[0]->isVisible) << "49.9 m is near";
    EXPECT_FALSE(markers[1]->isVisible) << "exactly 50 m is far";
}

TEST_F(ObjAppearanceManagerTest, ANegativeCountOrAnEmptyListExaminesNothing) {
    // The markers stand at 0, 1000 and 2000 m from the player, so a check that examined them would
    // hide two.
    Markers(3, 1000);
    ObjAppearanceManager& manager = Manager();
    // -1 + 1 = 0 markers to examine.
    manager.processOneFrame = -1;
    Frame();
    for (const auto& marker : markers) EXPECT_TRUE(marker->isVisible);
    EXPECT_EQ(manager.index, 0);
    manager.list.clear();
    manager.processOneFrame = 100;
    // One second is longer than the 0.9 s between checks, so a check does meet the empty list, and
    // the index must stay at 0.
    Run(1);
    EXPECT_EQ(manager.index, 0);
}

TEST_F(ObjAppearanceManagerTest, ADestroyedMarkerIsPassedOver) {
    player.SetWorldPosition({1e6f, 0, 0});
    Markers(3, 1);
    Manager();
    // Destroyed after the manager collected it, so the list still holds a reference to a marker
    // that is gone.
    runtime().Destroy(markers[1]->object());
    Frame();
    EXPECT_FALSE(markers[0]->isVisible);
    // The last marker comes after the destroyed one in the list, so its being hidden shows that
    // the sweep went on past the gap.
    EXPECT_FALSE(markers[2]->isVisible);
}

}  // namespace
