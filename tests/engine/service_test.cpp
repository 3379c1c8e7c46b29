// The single-instance service helper, through services of these tests' own: the variants no
// service of the system exercises yet, what a removed component is told, where the set-up keeps
// the object, and reaching a service without a runtime.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "engine/service.h"
#include "support/engine_fixture.h"
#include "support/single_service_tests.h"

namespace {

using engine::Lifetime;
using engine::OnDuplicate;
using testing_support::EngineHarness;

enum class Flag { PerObject, PerRun };

template <OnDuplicate kDuplicate, Lifetime kLifetime, Flag kFlag = Flag::PerObject>
class TestService : public engine::Component {
  public:
    static TestService* Instance() { return sInstance.GetOrCreate(); }
    static engine::Service<TestService>& service() { return sInstance; }

    // First frames in which a component of the kind started work of its own.
    static inline engine::PerRun<int> workStarted{0};
    // Set-ups that went on to the service's own once-only steps.
    int onceOnlySteps = 0;

  protected:
    void OnCreated() override { SetUp(); }
    void OnFirstFrame() override {
        if (!sInstance.IsRemoved(*this)) ++workStarted.get();
    }

  private:
    void SetUp() {
        bool& done = kFlag == Flag::PerRun ? sIsSetUpDone.get() : isSetUpDone;
        if (sInstance.SetUp(*this, done) == engine::SetUpResult::FirstSetUp) ++onceOnlySteps;
    }

    static inline engine::Service<TestService> sInstance{
        "TestService", &TestService::SetUp, {.duplicate = kDuplicate, .lifetime = kLifetime}};
    static inline engine::PerRun<bool> sIsSetUpDone{false};
    bool isSetUpDone = false;
};

INSTANTIATE_TYPED_TEST_SUITE_P(
    DestroyObjectKeptOnEverySetUp, SingleService,
    testing_support::ServiceCase<testing_support::Promise(
        testing_support::kServiceClass<
            TestService<OnDuplicate::DestroyObject, Lifetime::KeptOnEverySetUp>>,
        "TestService", OnDuplicate::DestroyObject, Lifetime::KeptOnEverySetUp)>);

// Makes the instance and a later component of the kind between two frames, and reports what each
// is told before the frame in which the removed one goes.
template <class S>
void CheckWhatTheRemovedOneIsTold(bool replaces) {
    EngineHarness engine;
    S* first = S::Instance();
    S& later = engine.runtime().CreateObject("Later").AddComponent<S>();
    S& survivor = replaces ? later : *first;
    S& removed = replaces ? *first : later;

    EXPECT_TRUE(S::service().IsInstance(survivor));
    EXPECT_FALSE(S::service().IsRemoved(survivor));
    EXPECT_FALSE(S::service().IsInstance(removed));
    EXPECT_TRUE(S::service().IsRemoved(removed));
    // The engine's set-up at creation and Instance()'s one made a single first set-up.
    EXPECT_EQ(survivor.onceOnlySteps, 1);
    EXPECT_EQ(S::Instance(), &survivor);

    engine.Step();  // what the engine still calls of the removed one starts nothing; it goes now
    EXPECT_EQ(S::workStarted.get(), 1);
    EXPECT_EQ(engine.runtime().template FindObjectsOfType<S>().size(), 1u);
}

TEST(Service, WhatTheDuplicateRuleRemovesIsToldSoAndStartsNoWork) {
    {
        SCOPED_TRACE("remove the component");
        CheckWhatTheRemovedOneIsTold<
            TestService<OnDuplicate::RemoveComponent, Lifetime::KeptOnceSetUp>>(false);
    }
    {
        SCOPED_TRACE("destroy the object");
        CheckWhatTheRemovedOneIsTold<
            TestService<OnDuplicate::DestroyObject, Lifetime::KeptOnceSetUp>>(false);
    }
    {
        SCOPED_TRACE("replace the earlier one");
        CheckWhatTheRemovedOneIsTold<
            TestService<OnDuplicate::ReplaceEarlier, Lifetime::SceneOwned>>(true);
    }
}

// With the set-up done once per run, a component made after the instance was destroyed finds the
// work done; whether it is still kept depends on where the set-up keeps the object.
template <class S>
bool ALaterComponentOutlivesASingleLoad() {
    EngineHarness engine;
    engine.runtime().sceneRegistry().Register("Next", [](engine::Scene&) {});
    engine.runtime().Destroy(S::Instance()->object());
    engine.Step();
    S* later = S::Instance();
    EXPECT_EQ(later->onceOnlySteps, 0);
    engine::Ref<S> laterRef = later->template ref<S>();
    engine.runtime().LoadScene("Next");
    engine.Step();
    return static_cast<bool>(laterRef);
}

TEST(Service, KeptOnEverySetUpAlsoKeepsAComponentThatFindsTheWorkDone) {
    EXPECT_FALSE(
        (ALaterComponentOutlivesASingleLoad<
            TestService<OnDuplicate::RemoveComponent, Lifetime::KeptOnceSetUp, Flag::PerRun>>()));
    EXPECT_TRUE((ALaterComponentOutlivesASingleLoad<TestService<
                     OnDuplicate::RemoveComponent, Lifetime::KeptOnEverySetUp, Flag::PerRun>>()));
}

TEST(Service, ReachingOneWithoutARuntimeIsReportedAndThrows) {
    using S = TestService<OnDuplicate::RemoveComponent, Lifetime::KeptOnceSetUp>;
    engine::LogCapture log;
    ASSERT_EQ(engine::Runtime::CurrentOrNull(), nullptr);
    EXPECT_THROW(S::Instance(), std::logic_error);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "make an engine::Runtime before reaching a service"), 1);
}

}  // namespace
