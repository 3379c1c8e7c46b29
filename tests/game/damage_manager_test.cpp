// An animal's kill, damage and death on small hand-built scenes, with the hit zones, the drop
// spawner and the timed removal.

#include "game/damage_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "analytics/analytics_test_adapters.h"
#include "game/enemy_destroy.h"
#include "game/game_manage.h"
#include "game/hit_zones.h"
#include "game/pickup.h"
#include "platform/animal_ai_kit.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using testing_support::Near;

// Compares world placement, so two objects under different parents can be checked against each
// other directly. The small tolerances absorb the rounding that comes from composing parent
// transforms. Scale is not part of the comparison.
bool SamePose(const engine::Object& a, const engine::Object& b) {
    return Distance(a.worldPosition(), b.worldPosition()) < 1e-4f &&
           engine::Angle(a.worldRotation(), b.worldRotation()) < 0.01f;
}

// Which template an object was copied from.
class Made : public engine::Component {
  public:
    explicit Made(std::string from) : what(std::move(from)) {}
    // Copies() matches this by prefix, so "Corpse" finds copies of both corpses while "Corpse0"
    // finds those of the first alone.
    std::string what;
};

// A corpse with a body, a head with an ear, and a tail the animal doesn't have.
engine::Template Corpse(const std::string& name) {
    // The name is captured by value because the template runs this builder whenever a copy is
    // made, long after Corpse() has returned and its reference parameter may have gone.
    return engine::Template(name, [name](engine::Object& root) {
        root.AddComponent<Made>(name);
        // These placements differ on purpose from those in Animal(): the head sits at (0, 0.2, 1)
        // here and at (0, 1.5, 0.8) there. A test can therefore tell a corpse that kept its
        // template's pose from one that took over the animal's.
        root.CreateChild("Body").transform().localPosition = {0, 0.2f, 0};
        auto& head = root.CreateChild("Head");
        head.transform().localPosition = {0, 0.2f, 1};
        head.CreateChild("Ear").transform().localPosition = {0.1f, 0.1f, 0};
        root.CreateChild("Tail").transform().localPosition = {0, 0.2f, -1};
    });
}

// Hunt() and Animal() build the scene, Step() and Run() let it live, and Copies(), Plays() and
// Events() read back what a kill or death left behind. The counts run over the whole runtime, so
// whatever an earlier step of the same test made is still included unless it has been destroyed.
class DamageTest : public testing_support::EngineTest {
  protected:
    DamageTest() {
        events = analytics_test::ManagerWith<analytics_test::RecordingAdapter>(runtime())
                     .GetComponent<analytics_test::RecordingAdapter>()
                     ->ref<analytics_test::RecordingAdapter>();
    }

    // A hunt manager with what the kill path reads, published as the live one.
    game::GameManage& Hunt(int target) {
        auto& m = runtime().CreateObject("Hunt").AddComponent<game::GameManage>();
        m.Totalkill = target;
        // The banners start hidden and the canvases below start shown, so each change the kill
        // path should make is a visible flip and not the state the scene began in.
        for (auto* field : {&m.bodyShotImage, &m.HeadShotImage}) {
            auto& banner = runtime().CreateObject("Banner");
            banner.SetActive(false);
            *field = banner.ref();
        }
        for (auto* field : {&m.FpsCanvas, &m.TouchCanvas, &m.Panel}) {
            *field = runtime().CreateObject("Shown").ref();
        }
        m.KillAnimals =
            runtime().CreateObject("Label").AddComponent<engine::Text>().ref<engine::Text>();
        // This clip name differs from the animal's "deer_hit", which lets Plays() tell the sound
        // of a counted kill from the sound of a death.
        auto& sound = runtime().CreateObject("Goodshot").AddComponent<engine::AudioSource>();
        sound.clip = "good_shot";
        m.Goodshot = sound.ref<engine::AudioSource>();
        // GamePlay is static and holds one manager. A second Hunt() in the same test takes over
        // from the first, which stays in the scene but no longer receives kills.
        game::GameManage::GamePlay = m.ref<game::GameManage>();
        return m;
    }

    // An animal standing turned at `at`, with a body and a head with an ear, two corpses and
    // three drops.
    game::DamageManager& Animal(Vector3 at = {3, 0, 4}) {
        auto& root = runtime().CreateObject("Deer");
        root.transform().localPosition = at;
        // The root and the head are both turned, because an unturned animal would match an
        // unturned corpse even if no rotation had been copied.
        root.transform().localRotation = Quaternion::FromEuler(0, 30, 0);
        root.CreateChild("Body").transform().localPosition = {0, 1, 0};
        auto& head = root.CreateChild("Head");
        head.transform().localPosition = {0, 1.5f, 0.8f};
        head.transform().localRotation = Quaternion::FromEuler(20, 0, 0);
        head.CreateChild("Ear").transform().localPosition = {0.2f, 0.2f, 0};
        auto& damage = root.AddComponent<game::DamageManager>();
        // The order matters: Dead() and the suffix of zone damage pick a corpse by its index, so 0
        // gives Corpse0, 1 gives Corpse1, and -1, 2 or 7 lie outside the list.
        damage.deadbody = {Corpse("Corpse0"), Corpse("Corpse1")};
        damage.hitsound = {"deer_hit"};
        auto& drops = root.AddComponent<game::pickup>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Drop" + std::to_string(i);
            // Captured by value, since the string lives for one pass of the loop while the builder
            // is kept in the template.
            drops.pickupitem.emplace_back(
                name, [name](engine::Object& r) { r.AddComponent<Made>(name); });
        }
        damage.PickupItem = drops.ref<game::pickup>();
        return damage;
    }

    std::vector<Made*> Copies(const std::string& prefix) {
        std::vector<Made*> found;
        // Made sits only on the root of a corpse or drop, so one copy counts once however many
        // children it has.
        for (Made* made : runtime().FindObjectsOfType<Made>()) {
            if (made->what.starts_with(prefix)) found.push_back(made);
        }
        return found;
    }
    // Counts Play calls since the fixture was built. The total is never reset, so a test with two
    // animals has to expect the sum of both.
    int Plays(const std::string& clip) const {
        int count = 0;
        for (const auto& call : device->calls()) {
            if (call.kind == engine::SilentAudioDevice::CallKind::Play && call.clip == clip)
                ++count;
        }
        return count;
    }
    std::vector<std::string> Events() const { return events->received; }

    // Declared before the scope that uses it: members are built in declaration order and destroyed
    // in reverse, so the device is ready when the scope takes it and is still held when the scope
    // ends.
    std::shared_ptr<engine::SilentAudioDevice> device =
        std::make_shared<engine::SilentAudioDevice>();
    engine::AudioDeviceScope scope{device};
    engine::Ref<analytics_test::RecordingAdapter> events;
};

TEST_F(DamageTest, AKillLeavesTheCorpseDropsAPickupAndCountsWithSoundAndBanner) {
    auto& hunt = Hunt(3);
    auto& damage = Animal();
    engine::Object& deer = damage.object();
    // One frame lets the new components start before the kill, as they would have in a running
    // hunt.
    Step();
    damage.KillEnemy();

    const auto corpses = Copies("Corpse");
    ASSERT_EQ(corpses.size(), 1u);
    EXPECT_EQ(corpses[0]->what, "Corpse0") << "the kill leaves the first corpse";
    // KillEnemy() places just the root of the corpse like the animal. The head keeps the
    // template's local position, unlike after Dead(), which copies the pose of the children too.
    EXPECT_TRUE(SamePose(corpses[0]->object(), deer));
    EXPECT_THAT(corpses[0]->object().FindChild("Head")->transform().localPosition,
                Near(Vector3{0, 0.2f, 1}));
    EXPECT_FALSE(deer.activeSelf());
    const auto drops = Copies("Drop");
    ASSERT_EQ(drops.size(), 1u);
    // The drop appears half a unit above the animal's origin: for the deer at (3, 0, 4) that is
    // (3, 0.5, 4), with the deer's rotation.
    EXPECT_THAT(drops[0]->object().worldPosition(),
                Near(deer.worldPosition() + Vector3{0, 0.5f, 0}));
    EXPECT_LT(engine::Angle(drops[0]->object().worldRotation(), deer.worldRotation()), 0.01f);
    EXPECT_EQ(hunt.killing, 1);
    EXPECT_EQ(hunt.KillAnimals->text(), "1");
    EXPECT_EQ(Plays("good_shot"), 1);
    EXPECT_TRUE(hunt.HeadShotImage->activeSelf()) << "shot starts false: a head shot";
    EXPECT_FALSE(hunt.bodyShotImage->activeSelf());
    EXPECT_TRUE(hunt.FpsCanvas->activeSelf()) << "one of three: no completion";
    Run(3.1);
    EXPECT_FALSE(hunt.HeadShotImage->activeSelf()) << "hidden 3 s later";
    EXPECT_EQ(Plays("deer_hit"), 0) << "the kill is not the death operation";
}

TEST_F(DamageTest, TheBannerFollowsTheLastShotsKind) {
    // Both rounds share one runtime. Each builds its own manager and animal, and the kill reports
    // to the manager built last, so the banners of the first round cannot disturb the second.
    for (const bool body : {true, false}) {
        SCOPED_TRACE(body ? "body shot" : "head shot");
        auto& hunt = Hunt(5);
        auto& damage = Animal();
        Step();
        // Set after the frame and right before the kill, because the banner is chosen from the
        // value that shot has at that moment.
        hunt.shot = body;
        damage.KillEnemy();
        EXPECT_EQ(hunt.bodyShotImage->activeSelf(), body);
        EXPECT_EQ(hunt.HeadShotImage->activeSelf(), !body);
    }
}

TEST_F(DamageTest, OnlyTheKillThatReachesTheTargetCompletesTheLevel) {
    auto& hunt = Hunt(2);
    // Three animals against a target of two: the third kill takes the count to 3, past the target,
    // and must not start a second completion.
    std::vector<game::DamageManager*> animals{&Animal({0, 0, 0}), &Animal({5, 0, 0}),
                                              &Animal({10, 0, 0})};
    Step();
    animals[0]->KillEnemy();
    EXPECT_TRUE(hunt.FpsCanvas->activeSelf());
    animals[1]->KillEnemy();
    EXPECT_FALSE(hunt.FpsCanvas->activeSelf()) << "the second kill completes";
    animals[2]->KillEnemy();
    EXPECT_EQ(hunt.killing, 3);
    // The completion sequence takes 2 s to its banner and 3 s more to its panel. Running 5.5 s
    // lets it end, and would also let a second one started by the third kill reach the event list.
    Run(5.5);
    EXPECT_EQ(Events(), std::vector<std::string>{"name Level 01 Completed"}) << "once only";
}

TEST_F(DamageTest, AKillWithoutAHuntIsReportedAndTheAnimalStillFalls) {
    // The pointer is static and may still hold what an earlier test stored, so it is cleared here
    // to make the result independent of the order in which tests run.
    game::GameManage::GamePlay = nullptr;
    auto& damage = Animal();
    Step();
    damage.KillEnemy();
    EXPECT_FALSE(damage.object().activeSelf());
    EXPECT_EQ(Copies("Corpse").size(), 1u);
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "no hunt manager"), 1);
}

TEST_F(DamageTest, AnAnimalAlreadyKilledIsNotKilledAgain) {
    auto& hunt = Hunt(5);
    auto& damage = Animal();
    Step();
    damage.KillEnemy();
    // The second call has to do nothing at all. Counting it again would bring the level nearer to
    // its target with one animal killed twice.
    damage.KillEnemy();
    EXPECT_EQ(hunt.killing, 1);
    EXPECT_EQ(Copies("Corpse").size(), 1u);
}

TEST_F(DamageTest, PlainDamageTakesHealthWhileThereIsSome) {
    struct Case {
        int hp, damage;
        float distance;
        int hpAfter;
        float distanceAfter;
    };
    // Health is not clamped: 20 - 50 leaves -30. A hit for 0 still records its distance of 12.
    // With health at 0 or -5 the whole hit is ignored, so neither the health nor the distance
    // changes.
    for (const Case c : {Case{100, 0, 12, 100, 12}, Case{100, 30, 5, 70, 5},
                         Case{20, 50, 7, -30, 7}, Case{0, 30, 9, 0, 0}, Case{-5, 1, 9, -5, 0}}) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " damage " << c.damage);
        // A new animal for each case starts with a recorded distance of 0, which the last two
        // cases rely on. No frame is run, since an animal whose health is at or below zero dies by
        // itself in the next one.
        auto& damage = Animal();
        damage.hp = c.hp;
        damage.ApplyDamage(c.damage, {1, 2, 3}, c.distance);
        EXPECT_EQ(damage.hp, c.hpAfter);
        EXPECT_FLOAT_EQ(damage.distancedamage, c.distanceAfter);
        EXPECT_TRUE(damage.object().activeSelf()) << "plain damage never kills by itself";
    }
}

TEST_F(DamageTest, ZoneDamageThatDownsTheAnimalFailsTheLevelAndLeavesThatCorpse) {
    struct Case {
        int hp, damage, suffix;
        bool fails;
        const char* corpse;  // nullptr: none
        int hpAfter;
    };
    // 100 - 40 leaves 60 and the hunt goes on. 100 - 150 and 100 - 100 both down the animal, so
    // exactly zero counts as down, and the suffix picks the corpse. An animal already at 0 fails
    // the level without losing health or leaving a corpse. Suffix 7 is outside the two corpses, so
    // the level fails but no corpse appears.
    for (const Case c :
         {Case{100, 40, 0, false, nullptr, 60}, Case{100, 150, 1, true, "Corpse1", -50},
          Case{100, 100, 0, true, "Corpse0", 0}, Case{0, 10, 0, true, nullptr, 0},
          Case{100, 100, 7, true, nullptr, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << "hp " << c.hp << " damage " << c.damage << " suffix " << c.suffix);
        // Copies() searches the whole runtime, so a corpse left by an earlier case would spoil the
        // count of the next one.
        Restart();
        auto& hunt = Hunt(5);
        auto& damage = Animal();
        auto& bar = runtime().CreateObject("Bar").AddComponent<engine::Slider>();
        // The range is wide enough for -50, so the bar can show health below zero as it is.
        bar.SetMinValue(-1000);
        bar.SetMaxValue(1000);
        damage.health_Bar = bar.ref<engine::Slider>();
        damage.healthbar = true;
        // The frame comes before the health is set. In the case that starts at 0 it would
        // otherwise kill the animal before the damage under test is applied.
        Step();
        damage.hp = c.hp;
        damage.ApplyDamage(c.damage, {}, 3, c.suffix);
        EXPECT_EQ(damage.hp, c.hpAfter);
        EXPECT_EQ(!hunt.TouchCanvas->activeSelf(), c.fails) << "LevelFail hides the controls";
        const auto corpses = Copies("Corpse");
        if (c.corpse) {
            ASSERT_EQ(corpses.size(), 1u);
            EXPECT_EQ(corpses[0]->what, c.corpse);
            EXPECT_FALSE(damage.object().activeSelf());
        } else {
            EXPECT_TRUE(corpses.empty());
        }
        // The bar is compared only where there was health to take, because a hit on an animal
        // already at 0 leaves the health as it was.
        if (c.hp > 0) {
            EXPECT_FLOAT_EQ(bar.value(), static_cast<float>(c.hpAfter));
        }
    }
}

TEST_F(DamageTest, DeathPosesTheCorpseLikeTheAnimalAndRemovesTheAnimalASecondLater) {
    Hunt(5);
    auto& damage = Animal();
    engine::Object& deer = damage.object();
    // The animal is destroyed later in this test, when the plain C++ reference would dangle. The
    // Ref turns false instead and can be asked at any time.
    auto deerRef = deer.ref();
    Step();
    damage.Dead(0);
    const auto corpses = Copies("Corpse0");
    ASSERT_EQ(corpses.size(), 1u);
    engine::Object& corpse = corpses[0]->object();
    EXPECT_TRUE(SamePose(corpse, deer));
    // The head and the ear beneath it are compared in world space, so a pose copied for the root
    // alone would fail here. The tail has no counterpart on the animal and keeps the template's
    // place.
    EXPECT_TRUE(SamePose(*corpse.FindChild("Head"), *deer.FindChild("Head")));
    EXPECT_TRUE(SamePose(*corpse.FindChild("Head/Ear"), *deer.FindChild("Head/Ear")));
    EXPECT_THAT(corpse.FindChild("Tail")->transform().localPosition, Near(Vector3{0, 0.2f, -1}));
    EXPECT_FALSE(deer.activeSelf());
    EXPECT_EQ(Plays("deer_hit"), 1);
    // 0.9 s and then 0.2 s bracket the one-second delay. The countdown goes on although the animal
    // is already inactive.
    Run(0.9);
    EXPECT_TRUE(deerRef);
    Run(0.2);
    EXPECT_FALSE(deerRef) << "destroyed 1 s after its death";
}

TEST_F(DamageTest, TheDeathSoundPlaysOnceAndAnIndexOutsideTheCorpsesLeavesTheAnimal) {
    Hunt(5);
    auto& damage = Animal();
    Step();
    // -1 is before the list and 2 is one past its two corpses. The first call already marks the
    // animal dead and plays the sound, which is why the second call adds none.
    damage.Dead(-1);
    damage.Dead(2);
    EXPECT_TRUE(damage.isDead);
    EXPECT_EQ(Plays("deer_hit"), 1);
    EXPECT_TRUE(damage.object().activeSelf());
    EXPECT_TRUE(Copies("Corpse").empty());
}

TEST_F(DamageTest, DeathsOfAFleshTaggedObjectAreCountedAndNeverMarkItDead) {
    auto& damage = Animal();
    damage.object().SetTag("Flesh");
    // The counter is static and carries over from other tests, so the check is on the difference
    // and not on a fixed total.
    const int before = game::DamageManager::KilledAnimal.get();
    damage.Dead(-1);
    damage.Dead(-1);
    EXPECT_EQ(game::DamageManager::KilledAnimal.get(), before + 2);
    EXPECT_FALSE(damage.isDead);
    EXPECT_EQ(Plays("deer_hit"), 2) << "the sound is guarded by isDead alone";
}

TEST_F(DamageTest, AnAnimalWithoutHealthDiesInTheNextFrame) {
    Hunt(5);
    auto& damage = Animal();
    Step();
    // Health is written directly, with no damage call, so the death can come only from the check
    // the component makes in each frame.
    damage.hp = 0;
    Step();
    EXPECT_FALSE(damage.object().activeSelf());
    EXPECT_EQ(Copies("Corpse").size(), 1u) << "one of its corpses, drawn at random";

    auto& bare = Animal();
    bare.deadbody.clear();
    Step();
    bare.hp = -3;
    // Three frames with health below zero must still give one death. The total of 2 below is one
    // sound for the first animal and one for this one; without the isDead guard, this one would
    // sound in every frame.
    Step(3);
    EXPECT_TRUE(bare.object().activeSelf()) << "without corpses it stays where it is";
    EXPECT_EQ(Plays("deer_hit"), 2);
}

// The copy starts at the two roots and goes down level by level, pairing children of the same
// name. Dst/Leg/Foot takes its pose from Src/Leg/Foot, while the Foot directly under Dst finds no
// Foot directly under Src and stays at (9, 9, 9). A child present on one side only is passed over.
TEST(DamageManager, PoseCopyMatchesChildrenByNameDownTheCorpsesOwnHierarchy) {
    testing_support::EngineHarness engine;
    auto& runtime = engine.runtime();
    auto& src = runtime.CreateObject("Src");
    src.transform().localPosition = {1, 2, 3};
    src.transform().localRotation = Quaternion::FromEuler(0, 90, 0);
    auto& leg = src.CreateChild("Leg");
    leg.transform().localPosition = {0.5f, 0, 0};
    leg.transform().localRotation = Quaternion::FromEuler(30, 0, 0);
    auto& foot = leg.CreateChild("Foot");
    foot.transform().localPosition = {0, -1, 0};
    src.CreateChild("Only In Src");

    auto& dst = runtime.CreateObject("Dst");
    auto& dstLeg = dst.CreateChild("Leg");
    auto& dstFoot = dstLeg.CreateChild("Foot");
    auto& stray = dst.CreateChild("Foot");  // a namesake at the wrong depth
    stray.transform().localPosition = {9, 9, 9};
    dst.CreateChild("Only In Dst").transform().localPosition = {7, 0, 0};

    game::DamageManager::CopyTransformsRecurse(src, dst);
    EXPECT_TRUE(SamePose(dst, src));
    EXPECT_TRUE(SamePose(dstLeg, leg));
    EXPECT_TRUE(SamePose(dstFoot, foot));
    EXPECT_THAT(stray.transform().localPosition, Near(Vector3{9, 9, 9}));
    EXPECT_THAT(dst.FindChild("Only In Dst")->transform().localPosition, Near(Vector3{7, 0, 0}));
}

TEST_F(DamageTest, WaitRestoresTheIdleClip) {
    auto& damage = Animal();
    auto& ai = damage.object().AddComponent<animal_ai::AnimalAI>();
    ai.idleAnimations = {{"run", 2.5f}, {"graze", 1}};
    ai.nonCombatIdleClip = "alert";
    damage.Enemy_data = ai.ref<animal_ai::AnimalAI>();
    // Only the first entry is restored, into the first idle animation and the non-combat idle
    // clip. The speed goes from 2.5 back to 1, and the second idle animation is left alone.
    damage.pre_anim_clips = {"idle", "other"};
    damage.wait();
    EXPECT_EQ(ai.idleAnimations[0].clip, "idle");
    EXPECT_FLOAT_EQ(ai.idleAnimations[0].speed, 1);
    EXPECT_EQ(ai.idleAnimations[1].clip, "graze");
    EXPECT_EQ(ai.nonCombatIdleClip, "idle");
}

TEST_F(DamageTest, TheSpawnerDrawsEachOfItsThreeDrops) {
    auto& spawner = *Animal().PickupItem;
    std::set<int> drawn;
    // If the three drops are equally likely, 40 draws miss one of them with a chance well below
    // one in a million, so the test needs no fixed seed.
    for (int i = 0; i < 40; ++i) {
        spawner.spawnitem();
        drawn.insert(spawner.item);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Copies("Drop").size(), 40u);

    // The draw still runs over three indexes when a single drop is left. An index of 1 or 2 spawns
    // nothing and logs an error, so the 20 calls split exactly into copies and errors: 7 copies
    // would mean 13 errors.
    spawner.pickupitem.resize(1);
    int made = 0;
    for (int i = 0; i < 20; ++i) {
        spawner.spawnitem();
        if (spawner.item == 0) ++made;
    }
    EXPECT_EQ(Copies("Drop").size(), 40u + static_cast<std::size_t>(made));
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "has no drop"), 20 - made);
}

TEST_F(DamageTest, ShortLivedObjectsGoFourSecondsOfGameTimeAfterTheyStart) {
    auto& object = runtime().CreateObject("Corpse");
    object.AddComponent<game::EnemyDestroy>();
    auto ref = object.ref();
    Step();
    // At time scale 0 the frames still run but no game time passes, so these 10 s use up none of
    // the four.
    runtime().time().SetTimeScale(0);
    Run(10);
    EXPECT_TRUE(ref) << "a frozen world keeps them";
    runtime().time().SetTimeScale(1);
    // 3.8 s and then 0.3 s bracket the four-second life, counted in game time alone.
    Run(3.8);
    EXPECT_TRUE(ref);
    Run(0.3);
    EXPECT_FALSE(ref);
}

TEST_F(DamageTest, HitZonesSwitchTheirCapsuleOnWhenTheyStart) {
    auto& head = runtime().CreateObject("Head");
    auto& headCapsule = head.AddComponent<engine::CapsuleCollider>();
    // Switched off beforehand, so that finding the capsule enabled after the frame proves the zone
    // did it.
    headCapsule.SetEnabled(false);
    auto& headZone = head.AddComponent<game::Hit_Head>();
    auto& body = runtime().CreateObject("Body");
    auto& bodyCapsule = body.AddComponent<engine::CapsuleCollider>();
    bodyCapsule.SetEnabled(false);
    body.AddComponent<game::Hit_Body>();
    // Read before the first frame, so these are the values the component is built with and not
    // something its start sets.
    EXPECT_EQ(headZone.Suffix, 2);
    EXPECT_FLOAT_EQ(headZone.DamageMult, 3);
    Step();
    EXPECT_TRUE(headCapsule.enabled());
    EXPECT_TRUE(bodyCapsule.enabled());
    EXPECT_EQ(game::Hit_Head::Instance.Get(), &headZone);
}

}  // namespace
