// Lookups of components by type: which components count as a T (what dynamic_cast says, however
// often and in whatever order it is asked, for base classes, side interfaces and virtual bases),
// and which of them the runtime's lookups find, in the order they were added, as components come
// and go and objects are switched off, moved and destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "support/engine_fixture.h"

namespace {

using engine::Component;
using engine::Object;
using testing_support::EngineTest;

class Animal : public Component {};
class Deer : public Animal {};
class Stone : public Component {};
// Not a component itself: found only through the components that also are one.
class Huntable {
  public:
    virtual ~Huntable() = default;
};
class Boar : public Component, public Huntable {};
// Reached from Component only through a virtual base.
class Shared : public virtual Component {};
class Mixed : public Shared {};

using TypeLookupTest = EngineTest;

// The names of the objects whose component GetComponent<T> finds, one object per class.
template <class T>
std::string Found(const std::vector<Object*>& objects) {
    std::string names;
    for (const Object* object : objects) {
        if (T* typed = object->GetComponent<T>()) {
            names += object->name() + " ";
            // The T found is the very component, adjusted as dynamic_cast adjusts it.
            EXPECT_EQ(typed, dynamic_cast<T*>(object->components().front().get()));
        }
    }
    return names;
}

TEST_F(TypeLookupTest, AComponentIsATExactlyWhenDynamicCastSaysSo) {
    std::vector<Object*> objects;
    const auto add = [&]<class T>(const char* name) {
        Object& object = runtime().CreateObject(name);
        object.AddComponent<T>();
        objects.push_back(&object);
    };
    add.operator()<Animal>("animal");
    add.operator()<Deer>("deer");
    add.operator()<Stone>("stone");
    add.operator()<Boar>("boar");
    add.operator()<Mixed>("mixed");
    // Twice each, so that the second answer is the kept one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Found<Deer>(objects), "deer ");
        EXPECT_EQ(Found<Animal>(objects), "animal deer ");
        EXPECT_EQ(Found<Huntable>(objects), "boar ");
        EXPECT_EQ(Found<Shared>(objects), "mixed ");
        EXPECT_EQ(Found<Mixed>(objects), "mixed ");
        EXPECT_EQ(Found<Stone>(objects), "stone ");
        EXPECT_EQ(Found<Component>(objects), "animal deer stone boar mixed ");
    }
    // A class met first through a lookup of its base answers for itself all the same.
    Object& late = runtime().CreateObject("late deer");
    late.AddComponent<Deer>();
    EXPECT_EQ(late.GetComponent<Animal>(), late.GetComponent<Deer>());
    EXPECT_EQ(late.GetComponent<Stone>(), nullptr);
    EXPECT_EQ(runtime().FindObjectsOfType<Huntable>().size(), 1u);
    EXPECT_EQ(runtime().FindObjectsOfType<Animal>().size(), 3u);
}

// Animals in the order the runtime's lookups list them, by object name.
class AnimalLookupTest : public EngineTest {
  protected:
    std::string Listed() {
        std::string names;
        for (const Animal* animal : runtime().FindObjectsOfType<Animal>()) {
            names += animal->object().name() + " ";
        }
        std::string visited;
        runtime().ForEachObjectOfType<Animal>(
            [&](Animal& animal) { visited += animal.object().name() + " "; });
        EXPECT_EQ(visited, names);
        const Animal* first = runtime().FindObjectOfType<Animal>();
        EXPECT_EQ(first ? first->object().name() + " " : "", names.substr(0, names.find(' ') + 1));
        return names;
    }
    Object& Add(const std::string& name, Object* parent = nullptr) {
        Object& object = parent ? parent->CreateChild(name) : runtime().CreateObject(name);
        object.AddComponent<Animal>();
        return object;
    }
};

TEST_F(AnimalLookupTest, ListsFollowComponentsAndObjectsAsTheyChange) {
    Object& herd = runtime().CreateObject("herd");
    Object& a = Add("a");
    Object& b = Add("b", &herd);
    Add("c");
    Object* d = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* listed;
    };
    const Step steps[] = {
        {"as added", [] {}, "a b c "},
        {"a deer counts as an animal, a stone does not",
         [&] {
             runtime().CreateObject("deer").AddComponent<Deer>();
             runtime().CreateObject("stone").AddComponent<Stone>();
         },
         "a b c deer "},
        {"a disabled component is still found",
         [&] { a.GetComponent<Animal>()->SetEnabled(false); }, "a b c deer "},
        {"an inactive parent hides its children", [&] { herd.SetActive(false); }, "a c deer "},
        {"added to an inactive object, found once it is active", [&] { d = &Add("d", &herd); },
         "a c deer "},
        {"the parent active again", [&] { herd.SetActive(true); }, "a b c deer d "},
        {"moved under another parent, still in the order added", [&] { a.SetParent(d); },
         "a b c deer d "},
        {"a destroyed component is found until the end of the frame",
         [&] { runtime().Destroy(*b.GetComponent<Animal>()); }, "a b c deer d "},
        {"and then no more", [&] { Frame(); }, "a c deer d "},
        {"a second component of the same object comes later", [&] { b.AddComponent<Animal>(); },
         "a c deer d b "},
        {"destroyed at once, the object is gone with its children at once",
         [&] { runtime().DestroyImmediately(*d); }, "c deer b "},
        {"what the frame's end leaves", [&] { Frame(); }, "c deer b "},
        {"a new one after them", [&] { Add("e"); }, "c deer b e "},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(Listed(), step.listed);
    }
}

TEST_F(AnimalLookupTest, ASingleLoadLeavesOnlyTheNewScenesAndTheKeptOnes) {
    runtime().sceneRegistry().Register("Meadow", [](engine::Scene& scene) {
        scene.CreateObject("meadow deer").AddComponent<Deer>();
    });
    Object& kept = Add("kept");
    runtime().KeepAcrossLoads(kept);
    Add("old");
    EXPECT_EQ(Listed(), "kept old ");
    runtime().LoadScene("Meadow");
    Frame();
    EXPECT_EQ(Listed(), "kept meadow deer ");
}

TEST_F(AnimalLookupTest, ALookupFromInsideAVisitSeesTheComponentsItAdds) {
    Add("a");
    std::string inner;
    runtime().ForEachObjectOfType<Animal>([&](Animal&) {
        Add("added while visiting");
        inner = Listed();
    });
    EXPECT_EQ(inner, "a added while visiting ");
    EXPECT_EQ(Listed(), "a added while visiting ");
}

// Classes no other test adds, so that their lists are made at moments this test chooses.
class Calf : public Animal {};
class Lamb : public Animal, public Huntable {};

TEST_F(TypeLookupTest, EveryComponentJoinsEachListOfItsTypesAlsoThoseMadeAfterItsClassCame) {
    const auto names = [this]<class T>() {
        std::string listed;
        for (const T* found : runtime().FindObjectsOfType<T>()) {
            listed += dynamic_cast<const Component*>(found)->object().name() + " ";
        }
        return listed;
    };
    const auto add = [this]<class T>(const char* name) {
        runtime().CreateObject(name).AddComponent<T>();
    };
    // Twice, in a new runtime the second time: its lists are its own, as many as the first
    // runtime had when it last saw a calf, but of other types.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 1) {
            Restart();
            EXPECT_EQ(names.operator()<Huntable>(), "");
            EXPECT_EQ(names.operator()<Stone>(), "");
            EXPECT_EQ(names.operator()<Lamb>(), "");
        }
        add.operator()<Calf>("c1");
        EXPECT_EQ(names.operator()<Calf>(), "c1 ");
        add.operator()<Calf>("c2");
        EXPECT_EQ(names.operator()<Animal>(), "c1 c2 ") << "a list made after the class came";
        add.operator()<Calf>("c3");
        add.operator()<Lamb>("l1");
        EXPECT_EQ(names.operator()<Huntable>(), "l1 ");
        add.operator()<Calf>("c4");
        add.operator()<Lamb>("l2");
        EXPECT_EQ(names.operator()<Calf>(), "c1 c2 c3 c4 ");
        EXPECT_EQ(names.operator()<Animal>(), "c1 c2 c3 l1 c4 l2 ");
        EXPECT_EQ(names.operator()<Huntable>(), "l1 l2 ");
        EXPECT_EQ(names.operator()<Lamb>(), "l1 l2 ");
        EXPECT_EQ(names.operator()<Stone>(), "");
    }
}

}  // namespace
