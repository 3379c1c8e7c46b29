// The scene's tag registry: listeners on add, remove and destroy, a listener registered late, the
// once-only entry, a tag changed behind its back, and the scene's end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "world/tag_object.h"
#include "world/tag_object_handler.h"

namespace {

using Halvane::Quality::TagObject;
using Halvane::Quality::TagObjectHandler;

// Each test reads the registry two ways: through the lines its listeners log in heard, and through
// ObjectsOf, which shows the list itself.
class TagObjectHandlerTest : public testing_support::EngineTest {
  protected:
    // The tag is set before the component is added because the object is listed during
    // AddComponent, under the tag it has then; a later SetTag would not move it.
    engine::Object& Tagged(const std::string& name, const std::string& tag) {
        engine::Object& object = runtime().CreateObject(name);
        object.SetTag(tag);
        object.AddComponent<TagObject>();
        return object;
    }
    // Every call heard under `key`, as "tag: names (removed)".
    void Listen(const void* key, const std::string& tag) {
        TagObjectHandler::Instance()->RegisterChangeListener(
            key,
            [log = heard, key, firstKey = &first](
                const std::string& t, const TagObjectHandler::Objects& lst, bool removed) {
                // Deer and Boar under Animal give "first Animal: Deer Boar"; a removal that
                // empties the list gives "first Animal: (removed)". A null entry shows as "?".
                std::string line = t + ":";
                for (const auto& o : lst) line += " " + (o ? o->name() : std::string("?"));
                log->push_back((key == firstKey ? "first " : "second ") + line +
                               (removed ? " (removed)" : ""));
            },
            tag);
    }

    // Only the addresses matter, as two distinct listener keys; the values are never read.
    int first = 0, second = 0;
    // Shared with the listeners, which the runtime may still call as it ends after the fixture.
    std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
};

TEST_F(TagObjectHandlerTest, ListenersHearEachAddRemoveAndDestroyWithTheListAfterIt) {
    Listen(&first, "Animal");
    engine::Object& deer = Tagged("Deer", "Animal");
    engine::Object& boar = Tagged("Boar", "Animal");
    Tagged("Rock", "Untagged");
    // Switching off counts as a removal, so the third line lists Deer alone; destroying the deer
    // then reports an empty list. Rock, under another tag, adds no line.
    boar.SetActive(false);
    runtime().Destroy(deer);
    Frame();
    EXPECT_EQ(*heard, (std::vector<std::string>{"first Animal: Deer", "first Animal: Deer Boar",
                                                "first Animal: Deer (removed)",
                                                "first Animal: (removed)"}));
    EXPECT_TRUE(TagObjectHandler::Instance()->ObjectsOf("Animal").empty());
}

TEST_F(TagObjectHandlerTest, ALateListenerAloneHearsTheTwoObjectsAtOnce) {
    Tagged("Deer", "Animal");
    Tagged("Boar", "Animal");
    Listen(&first, "Animal");
    // Drops what the first listener heard on registering, so the next check proves that a second
    // registration does not call the first again.
    heard->clear();
    Listen(&second, "Animal");
    EXPECT_EQ(*heard, (std::vector<std::string>{"second Animal: Deer Boar"}));
    TagObjectHandler::Instance()->RemoveChangeListener(&first, "Animal");
    heard->clear();
    Tagged("Bear", "Animal");
    EXPECT_EQ(*heard, (std::vector<std::string>{"second Animal: Deer Boar Bear"}));
}

TEST_F(TagObjectHandlerTest, AnObjectAddedTwiceIsListedAndToldOnceAndARemovalIsAlwaysTold) {
    engine::Object& deer = Tagged("Deer", "Animal");
    Listen(&first, "Animal");
    heard->clear();
    // The component has already listed the deer, so this direct add is a duplicate: no call, and
    // the size stays 1.
    TagObjectHandler::Instance()->AddObject(deer, "Animal");
    EXPECT_TRUE(heard->empty());
    EXPECT_EQ(TagObjectHandler::Instance()->ObjectsOf("Animal").size(), 1u);
    engine::Object& stranger = runtime().CreateObject("Stranger");
    // The stranger was never listed, yet the listener is called with the list unchanged. A
    // listener must not take the removed flag as proof that the list shrank.
    TagObjectHandler::Instance()->RemoveObject(stranger, "Animal");
    EXPECT_EQ(*heard, (std::vector<std::string>{"first Animal: Deer (removed)"}));
}

TEST_F(TagObjectHandlerTest, ATagChangedWithoutTagChangedLeavesUnderTheNewTag) {
    engine::Object& deer = Tagged("Deer", "Animal");
    deer.SetTag("Corpse");
    // The removal looks under Corpse, the tag held now, so the entry under Animal stays.
    deer.SetActive(false);
    EXPECT_EQ(TagObjectHandler::Instance()->ObjectsOf("Animal").size(), 1u)
        << "still listed under its old tag";

    engine::Object& boar = Tagged("Boar", "Animal");
    boar.GetComponent<TagObject>()->TagChanged("Corpse");
    EXPECT_EQ(TagObjectHandler::Instance()->ObjectsOf("Corpse").size(), 1u);
    EXPECT_EQ(boar.tag(), "Animal") << "the engine tag itself is not changed";
    EXPECT_EQ(boar.GetComponent<TagObject>()->mTag, "Corpse");
}

TEST_F(TagObjectHandlerTest, TheRegistryGoesWithItsSceneAndLeavingMakesNone) {
    runtime().sceneRegistry().Register("Field", [](engine::Scene& scene) {
        scene.CreateObject("Deer").AddComponent<TagObject>();
    });
    runtime().sceneRegistry().Register("Empty", [](engine::Scene&) {});
    runtime().LoadScene("Field");
    Frame();
    Frame();
    // Existing only looks, while Instance makes a registry when there is none and would defeat the
    // null check below. Asserted first, since that check means nothing unless a registry existed.
    ASSERT_NE(TagObjectHandler::Existing(), nullptr);
    runtime().LoadScene("Empty");
    Frame();
    Frame();
    EXPECT_EQ(TagObjectHandler::Existing(), nullptr)
        << "unloading switched the deer off without making a registry";
    // Kept last because Instance makes a fresh registry here; it holds nothing from the scene that
    // was left.
    EXPECT_TRUE(TagObjectHandler::Instance()->ObjectsOf("Untagged").empty());
}

}  // namespace
