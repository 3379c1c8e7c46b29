#pragma once
// What every single-instance service promises, checked once for all of them. A service's own test
// joins in one line, saying what the service is called and which rules it follows:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(
//       On0TimeScaleHandler, SingleService,
//       testing_support::ServiceCase<testing_support::Promise(
//           testing_support::kServiceClass<On0TimeScaleHandler>, "On0TimeScaleHandler",
//           engine::OnDuplicate::RemoveComponent, engine::Lifetime::KeptOnceSetUp)>);
//
// The service must be usable in a bare runtime (no scene, no backend beyond what its test installs
// for the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "support/engine_fixture.h"

namespace testing_support {

// What a service promises: its class, the name of the object Instance() makes, and its rules.
// Made with parentheses, so that it passes through the instantiation macro as one argument.
template <class T, std::size_t N>
struct Promise {
    using Type = T;
    constexpr Promise(std::type_identity<T>, const char (&objectName)[N],
                      engine::OnDuplicate onDuplicate, engine::Lifetime serviceLifetime)
        : duplicate(onDuplicate), lifetime(serviceLifetime) {
        std::copy_n(objectName, N, name);
    }
    char name[N]{};
    engine::OnDuplicate duplicate;
    engine::Lifetime lifetime;
};
template <class T>
inline constexpr std::type_identity<T> kServiceClass{};

template <auto kPromise>
struct ServiceCase {
    using Type = typename decltype(kPromise)::Type;
    static constexpr std::string_view name{kPromise.name};
    static constexpr engine::OnDuplicate duplicate = kPromise.duplicate;
    static constexpr bool kept = kPromise.lifetime != engine::Lifetime::SceneOwned;
};

}  // namespace testing_support

template <class Case>
class SingleService : public ::testing::Test, public testing_support::EngineHarness {
  protected:
    using Service = typename Case::Type;

    std::size_t Count() { return runtime().template FindObjectsOfType<Service>().size(); }
    // The instance, checked to be a live one on an object named after the class.
    Service* MadeInstance() {
        Service* made = Service::Instance();
        EXPECT_NE(made, nullptr);
        if (made) {
            EXPECT_EQ(made->object().name(), Case::name);
        }
        return made;
    }
};

TYPED_TEST_SUITE_P(SingleService);

TYPED_TEST_P(SingleService, InstanceMakesOneObjectNamedAfterTheClassOrTakesOnePlaced) {
    using T = typename TypeParam::Type;
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "placed in the scene" : "none placed");
        this->Restart();
        T* found = placed ? &this->runtime().CreateObject("Services").template AddComponent<T>()
                          : this->MadeInstance();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(T::Instance(), found);
        this->Step(2);
        EXPECT_EQ(T::Instance(), found);
        EXPECT_EQ(this->Count(), 1u);
    }
}

TYPED_TEST_P(SingleService, ASecondComponentGoesByTheServiceRule) {
    using T = typename TypeParam::Type;
    using engine::OnDuplicate;
    for (const bool inScene : {false, true}) {
        SCOPED_TRACE(inScene ? "in a scene loaded beside it" : "on a new object");
        this->Restart();
        engine::Ref<T> first = this->MadeInstance()->template ref<T>();
        engine::Ref<engine::Object> firstObject = first->object().ref();
        engine::Ref<engine::Object> secondObject;
        const auto add = [&](engine::Object& object) {
            secondObject = object.ref();
            object.AddComponent<T>();
        };
        if (inScene) {
            this->runtime().sceneRegistry().Register(
                "Another", [&](engine::Scene& scene) { add(scene.CreateObject("Another")); });
            this->runtime().LoadScene("Another", engine::LoadMode::Additive);
            this->Step();  // the scene comes in at the end of this frame and is set up
        } else {
            add(this->runtime().CreateObject("Another"));
        }
        ASSERT_TRUE(secondObject);
        ASSERT_NE(secondObject->GetComponent<T>(), nullptr);
        const engine::Ref<T> second = secondObject->GetComponent<T>()->template ref<T>();
        // Who the instance is holds at once; what goes, goes at the end of a frame.
        const bool replaces = TypeParam::duplicate == OnDuplicate::ReplaceEarlier;
        EXPECT_EQ(T::Instance(), replaces ? second.Get() : first.Get());
        this->Step();

        EXPECT_EQ(this->Count(), 1u);
        EXPECT_EQ(bool(first), !replaces);
        EXPECT_EQ(bool(second), replaces);
        EXPECT_EQ(bool(firstObject), !replaces);
        EXPECT_EQ(bool(secondObject), TypeParam::duplicate != OnDuplicate::DestroyObject);
        EXPECT_EQ(T::Instance(), replaces ? second.Get() : first.Get());
    }
}

TYPED_TEST_P(SingleService, AKeptServiceOutlivesASingleLoadAndASceneOwnedOneGoesWithItsScene) {
    using T = typename TypeParam::Type;
    this->runtime().sceneRegistry().Register("Next", [](engine::Scene&) {});
    engine::Ref<T> before = this->MadeInstance()->template ref<T>();
    this->runtime().LoadScene("Next");
    this->Step();

    EXPECT_EQ(bool(before), TypeParam::kept);
    T* after = this->MadeInstance();
    EXPECT_EQ(after == before.Get(), TypeParam::kept);
    EXPECT_EQ(this->Count(), 1u);
}

TYPED_TEST_P(SingleService, ADestroyedInstanceCountsAsNoneAndInstanceMakesAFreshOne) {
    using T = typename TypeParam::Type;
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "destroyed at once" : "destroyed at the end of a frame");
        this->Restart();
        engine::Ref<T> gone = this->MadeInstance()->template ref<T>();
        if (atOnce) {
            this->runtime().DestroyImmediately(gone->object());
        } else {
            this->runtime().Destroy(gone->object());
            this->Step();
        }
        ASSERT_FALSE(gone);
        engine::Ref<T> fresh = this->MadeInstance()->template ref<T>();
        EXPECT_TRUE(fresh);
        this->Step();
        EXPECT_EQ(T::Instance(), fresh.Get());
        EXPECT_EQ(this->Count(), 1u);
    }
}

TYPED_TEST_P(SingleService, ANewRuntimeStartsWithoutOneAndSetsUpAgain) {
    using T = typename TypeParam::Type;
    this->MadeInstance();
    this->Restart();
    EXPECT_EQ(this->Count(), 0u);

    // Set up as in a fresh process: made the instance (the same one comes back) and, when the
    // service is kept, kept again.
    this->runtime().sceneRegistry().Register("Next", [](engine::Scene&) {});
    engine::Ref<T> made = this->MadeInstance()->template ref<T>();
    EXPECT_EQ(T::Instance(), made.Get());
    this->runtime().LoadScene("Next");
    this->Step();
    EXPECT_EQ(bool(made), TypeParam::kept);
    if (TypeParam::kept) {
        EXPECT_EQ(T::Instance(), made.Get());
    }
}

REGISTER_TYPED_TEST_SUITE_P(SingleService, InstanceMakesOneObjectNamedAfterTheClassOrTakesOnePlaced,
                            ASecondComponentGoesByTheServiceRule,
                            AKeptServiceOutlivesASingleLoadAndASceneOwnedOneGoesWithItsScene,
                            ADestroyedInstanceCountsAsNoneAndInstanceMakesAFreshOne,
                            ANewRuntimeStartsWithoutOneAndSetsUpAgain);
