// Lookups of components by type: which components count as a T (what dynamic_cast says, however
// often and in whatever order it is asked, for base classes, side interfaces and virtual bases).

#include <gtest/gtest.h>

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

}  // namespace
