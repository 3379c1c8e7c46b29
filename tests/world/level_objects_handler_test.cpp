// The level's decoration generator: its memory gate under each state of the memory advisor, the
// one generation, the records it skips, and the markers it leaves on every copy.

#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.h"
#include "world/advised_run.h"
#include "world/level_objects_handler.h"

namespace {

using Halvane::Quality::LevelObjectsClass;
using Halvane::Quality::LevelObjectsHandler;
using Halvane::Quality::RunTimeGenObj;
using Halvane::Quality::SceneEnableObjs;
using testing_support::AdvisedRun;
using testing_support::Device;
using testing_support::ProfileOf;

// Each copy gets a marker that carries its template's name, which the tests later compare with the
// record. The name is captured by value, so the builder doesn't depend on the caller's string.
engine::Template Marked(const std::string& name) {
    return engine::Template("Template " + name, [name](engine::Object& root) {
        root.AddComponent<RunTimeGenObj>().templateName = name;
    });
}

// Two templates and four records. The last record asks for "Rock", which matches neither template,
// so a full generation makes three copies. An availableRamMb of 0 switches the memory check off.
LevelObjectsHandler& Generator(engine::Runtime& runtime, std::int64_t availableRamMb) {
    auto& generator = runtime.CreateObject("Generator").AddComponent<LevelObjectsHandler>();
    generator.AvailableRamMb = availableRamMb;
    generator.templatesToGenerate = {Marked("tree"), Marked("rock")};
    generator.listData.list = {
        {{10, 0, 5}, {2, 2, 2}, engine::Quaternion::FromEuler(0, 90, 0), "tree", "Tree A"},
        {{-4, 1, 8}, {0.5f, 1, 0.5f}, {}, "tree", "Tree B"},
        {{0, 0, -30}, {1, 1, 1}, {}, "rock", "Rock"},
        {{3, 0, 3}, {1, 1, 1}, {}, "Rock", "Misnamed"},  // names match exactly
    };
    return generator;
}

// The copies are children of the generator's own object, so counting its children counts the
// copies, as long as a test puts nothing else under it.
std::size_t Made(const LevelObjectsHandler& generator) {
    return generator.object().children().size();
}

TEST(LevelObjectsHandlerTest, GeneratesUnderEachMemoryStateOnlyWithTheMemoryItAsks) {
    struct Case {
        const char* what;
        Device device;
        std::int64_t availableRamMb;
        std::size_t made;
    };
    // The heap figures give (100 - 60 + 10) / 100 = 0.5 free in each case, well above the
    // thresholds, so the available memory alone sets the state: below 100 MB critical, below 150
    // approaching the limit. The last case shows that approaching the limit doesn't stop a
    // generation by itself: 120 MB covers the 100 asked.
    const Case cases[] = {
        {"OK, 600 MB available of the 500 asked", {100, 60, 10, 600}, 500, 3},
        {"OK, 400 MB available of the 500 asked", {100, 60, 10, 400}, 500, 0},
        {"OK, exactly the 500 asked", {100, 60, 10, 500}, 500, 3},
        {"approaching the limit, 120 MB", {100, 60, 10, 120}, 500, 0},
        {"critical, 90 MB", {100, 60, 10, 90}, 500, 0},
        {"critical, with the check switched off", {100, 60, 10, 90}, 0, 3},
        {"approaching the limit, asking for 100 MB", {100, 60, 10, 120}, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdvisedRun run(ProfileOf(c.device));
        // Called for its effect: it steps the frame in which the advisor measures, so the case's
        // figures are in before the generator is asked.
        run.Advisor();
        LevelObjectsHandler& generator = Generator(run.runtime(), c.availableRamMb);
        generator.generateObjects(true);
        EXPECT_EQ(Made(generator), c.made);
    }
}

TEST(LevelObjectsHandlerTest, CopiesEachRecordPlacedNamedAndMarkedAndSkipsAMissingTemplate) {
    AdvisedRun run(ProfileOf({100, 60, 10, 3072}));
    LevelObjectsHandler& generator = Generator(run.runtime(), 500);
    generator.generateObjects(true);
    const auto& made = generator.object().children();
    ASSERT_EQ(made.size(), 3u);
    // Copy i is compared with record i. This pairing holds only because the one skipped record is
    // the last; a skipped record further up would shift the copies after it.
    for (std::size_t i = 0; i < made.size(); ++i) {
        const LevelObjectsClass& record = generator.listData.list[i];
        const engine::Object& copy = *made[i];
        SCOPED_TRACE(record.objectName);
        EXPECT_EQ(copy.name(), record.objectName);
        EXPECT_NEAR(engine::Distance(copy.worldPosition(), record.position), 0, 1e-4f);
        EXPECT_EQ(copy.transform().localScale.x, record.scale.x);
        EXPECT_EQ(copy.transform().localScale.y, record.scale.y);
        const auto* marker = copy.GetComponent<RunTimeGenObj>();
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->isVisible);
        EXPECT_EQ(marker->templateName, record.templateName);
        EXPECT_NEAR(engine::Distance(marker->currentPosition, record.position), 0, 1e-4f);
    }
    EXPECT_TRUE(run.log().Contains("no template 'Rock'"));

    // The copies of the first call are switched on, so this call finds their markers and makes
    // nothing. Without that check the generator would hold six children.
    generator.generateObjects(true);
    EXPECT_EQ(Made(generator), 3u) << "a second call finds the level generated";
    EXPECT_EQ(generator.listObjects.size(), 3u);
}

TEST(LevelObjectsHandlerTest, ObjectsMadeSwitchedOffAreMadeAgainAndRecordWhereTheyStood) {
    AdvisedRun run(ProfileOf({100, 60, 10, 3072}));
    // Asking for 0 MB leaves the memory check out, so only the search for existing markers can
    // stop a generation here.
    LevelObjectsHandler& generator = Generator(run.runtime(), 0);
    generator.generateObjects(false);
    ASSERT_EQ(Made(generator), 3u);
    // The first child is the copy of "Tree A". Its marker holds the record's position (10, 0, 5)
    // although the copy was never switched on.
    const auto* marker = generator.object().children()[0]->GetComponent<RunTimeGenObj>();
    EXPECT_FALSE(marker->isVisible);
    EXPECT_NEAR(engine::Distance(marker->currentPosition, {10, 0, 5}), 0, 1e-4f);
    // The three copies are switched off and don't count, so the second call adds three more beside
    // them: 3 + 3 = 6.
    generator.generateObjects(false);
    EXPECT_EQ(Made(generator), 6u) << "only markers switched on count as generated";
}

TEST(LevelObjectsHandlerTest, SceneEnableObjsSwitchesItsTargetsOnWhenSwitchedOn) {
    testing_support::EngineHarness run;
    engine::Object& a = run.runtime().CreateObject("A");
    engine::Object& b = run.runtime().CreateObject("B");
    a.SetActive(false);
    b.SetActive(false);
    engine::Object& holder = run.runtime().CreateObject("Holder");
    // The holder is off while the component is added and given its targets, so switching it on
    // later is the first time the component is enabled, with its list complete.
    holder.SetActive(false);
    holder.AddComponent<SceneEnableObjs>().targetObjects = {a.ref(), b.ref()};
    EXPECT_FALSE(a.activeSelf());
    // No frame is stepped after this, so the targets must come on within the call itself.
    holder.SetActive(true);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

}  // namespace
