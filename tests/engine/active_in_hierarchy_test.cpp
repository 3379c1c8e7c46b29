// Whether an object is active in its hierarchy follows every change of an own flag and every move
// under another parent at once, at every depth, as frame passes and lookups read it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using engine::Placement;
using testing_support::EngineTest;

// Two trees: root > middle > leaf, and other > otherChild.
class ActiveInHierarchyTest : public EngineTest {
  protected:
    ActiveInHierarchyTest()
        : root_(runtime().CreateObject("root")),
          middle_(root_.CreateChild("middle")),
          leaf_(middle_.CreateChild("leaf")),
          other_(runtime().CreateObject("other")),
          otherChild_(other_.CreateChild("otherChild")) {}

    // '1' or '0' per object, in the order root, middle, leaf, other, otherChild.
    std::string Flags() const {
        std::string flags;
        for (const Object* object : {&root_, &middle_, &leaf_, &other_, &otherChild_}) {
            flags += object->activeInHierarchy() ? '1' : '0';
        }
        return flags;
    }

    Object& root_;
    Object& middle_;
    Object& leaf_;
    Object& other_;
    Object& otherChild_;
};

TEST_F(ActiveInHierarchyTest, FollowsOwnFlagsAndMovesAtEveryDepth) {
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* flags;  // root, middle, leaf, other, otherChild
    };
    const Step steps[] = {
        {"all active", [] {}, "11111"},
        {"middle off takes the leaf along", [&] { middle_.SetActive(false); }, "10011"},
        {"leaf off under an inactive middle", [&] { leaf_.SetActive(false); }, "10011"},
        {"middle on leaves the leaf's own flag off", [&] { middle_.SetActive(true); }, "11011"},
        {"leaf on", [&] { leaf_.SetActive(true); }, "11111"},
        {"other off takes its child along", [&] { other_.SetActive(false); }, "11100"},
        {"middle moved under an inactive tree", [&] { middle_.SetParent(&otherChild_); }, "10000"},
        {"that tree on again", [&] { other_.SetActive(true); }, "11111"},
        {"root off, then middle moved back under it keeping its world place",
         [&] {
             root_.SetActive(false);
             middle_.SetParent(&root_, Placement::KeepWorld);
         },
         "00011"},
        {"middle moved to the root of the scene", [&] { middle_.SetParent(nullptr); }, "01111"},
        {"leaf moved under an inactive child",
         [&] {
             otherChild_.SetActive(false);
             leaf_.SetParent(&otherChild_);
         },
         "01010"},
        {"the child on again", [&] { otherChild_.SetActive(true); }, "01111"},
        {"root on; middle's own flag toggled twice",
         [&] {
             root_.SetActive(true);
             middle_.SetActive(false);
             middle_.SetActive(true);
         },
         "11111"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(Flags(), step.flags);
    }
}

TEST_F(ActiveInHierarchyTest, ADestroyedObjectStillAnswersFromItsParentsUntilTheFrameEnds) {
    leaf_.SetParent(&otherChild_);
    runtime().DestroyImmediately(otherChild_);
    // The destroyed child has left other's children, yet still reads its parents for the frame.
    other_.SetActive(false);
    EXPECT_FALSE(otherChild_.activeInHierarchy());
    EXPECT_FALSE(leaf_.activeInHierarchy());
    other_.SetActive(true);
    EXPECT_TRUE(otherChild_.activeInHierarchy());
    EXPECT_TRUE(leaf_.activeInHierarchy());
}

TEST_F(ActiveInHierarchyTest, CallbacksOfAnActivationSeeTheWholeSubtreeActive) {
    root_.SetActive(false);
    auto& recorder = leaf_.AddComponent<testing_support::Recorder>(calls, "leaf");
    bool seen = false;
    recorder.On(testing_support::Callback::Enabled, [&](testing_support::Recorder&) {
        seen =
            root_.activeInHierarchy() && middle_.activeInHierarchy() && leaf_.activeInHierarchy();
    });
    root_.SetActive(true);
    EXPECT_TRUE(seen);
}

}  // namespace
