// The animal AI: calm wandering around home, grazing animals fleeing, dangerous ones chasing and
// biting the player to death and then leaving the body alone; clips, terrain, frozen time and
// the same hunt for the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "platform/animal_ai_kit.h"
#include "platform/fps_kit.h"
#include "support/engine_fixture.h"

namespace {

using animal_ai::AnimalAI;
using State = AnimalAI::State;
using testing_support::EngineHarness;

// A count of frames, not a time: Step and the loops below take frames, so 10 * kOneSecond runs ten
// seconds.
constexpr int kOneSecond = EngineHarness::kFramesPerSecond;

// Leaves out height, so slopes and drops don't count towards wander or attack distances.
float HorizontalDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class AnimalTest : public testing_support::EngineTest {
  protected:
    // The kind is set after the component is added, so it is in place only from the first Step on.
    // Tests change further fields through the returned reference, which is valid until the object
    // is destroyed.
    AnimalAI& MakeAnimal(AnimalAI::Kind kind, engine::Vector3 at = {}) {
        engine::Object& object = runtime().CreateObject("Animal");
        object.SetWorldPosition(at);
        auto& animal = object.AddComponent<AnimalAI>();
        animal.kind = kind;
        return animal;
    }
    fps_kit::FPSPlayer& MakePlayer(engine::Vector3 at) {
        engine::Object& object = runtime().CreateObject("Player");
        object.SetWorldPosition(at);
        return object.AddComponent<fps_kit::FPSPlayer>();
    }
    static engine::Vector3 At(const engine::Component& component) {
        return component.object().worldPosition();
    }
};

TEST_F(AnimalTest, AloneItIdlesGrazesAndWandersNearHome) {
    const struct {
        AnimalAI::Kind kind;
        std::set<State> states;
        std::set<std::string> clips;
    } cases[] = {
        {AnimalAI::Kind::Grazing,
         {State::Idle, State::Graze, State::Wander},
         {"idle", "graze", "walk"}},
        {AnimalAI::Kind::Dangerous, {State::Idle, State::Wander}, {"idle", "walk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto& animal = MakeAnimal(c.kind, {5, 0, 5});
        std::set<State> states;
        std::set<std::string> clips;
        float farthest = 0;
        // Two minutes give the animal time to pass through all its calm states. The sets are
        // compared for equality, so a state that never comes up fails just as an unexpected one
        // does: a dangerous animal must not graze.
        for (int frame = 0; frame < 120 * kOneSecond; ++frame) {
            Step();
            states.insert(animal.state());
            clips.insert(animal.currentClip());
            farthest = std::max(farthest, HorizontalDistance(At(animal), animal.home()));
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(clips, c.clips);
        // The extra centimetre allows for rounding at the edge of the wander circle.
        EXPECT_LE(farthest, animal.wanderRadius + 0.01f);
        EXPECT_GT(farthest, 1.0f) << "it does wander";
        // The first animal is removed, and a frame is run for that to take effect, so the second
        // kind is alone as well.
        runtime().Destroy(animal.object());
        Step();
    }
}

TEST_F(AnimalTest, AGrazingAnimalFleesFromAPlayerNearbyAndCalmsDownFarAway) {
    auto& animal = MakeAnimal(AnimalAI::Kind::Grazing);
    auto& player = MakePlayer({10, 0, 0});
    Step();
    EXPECT_EQ(animal.state(), State::Flee);
    EXPECT_EQ(animal.currentClip(), "run");
    // One second at 6 m/s takes it from 0 to about -6, directly away from the player at +10. The
    // tolerance of 0.3 m covers a few frames of running.
    Step(kOneSecond);
    // Straight away from the player at running speed, facing the way it runs.
    EXPECT_NEAR(At(animal).x, -6, 0.3f);
    EXPECT_NEAR(animal.object().forward().x, -1, 1e-3f);
    // The gap is now about 106 m, and a single frame is enough to calm the animal down.
    player.object().SetWorldPosition({100, 0, 0});
    Step();
    EXPECT_EQ(animal.state(), State::Idle);
}

TEST_F(AnimalTest, APlayerOutOfSenseIsLeftAlone) {
    auto& animal = MakeAnimal(AnimalAI::Kind::Dangerous);
    // Wandering can bring the animal closer by at most its wander radius, so even at the near edge
    // of its circle the player is still 1 m beyond its senses.
    auto& player = MakePlayer({animal.senseDistance + animal.wanderRadius + 1, 0, 0});
    for (int frame = 0; frame < 30 * kOneSecond; ++frame) {
        Step();
        ASSERT_NE(animal.state(), State::Chase);
    }
    EXPECT_EQ(player.hitPoints, 100);
}

TEST_F(AnimalTest, ADangerousAnimalChasesAndBitesAnIdlePlayerToDeathThenLeavesTheBody) {
    auto& animal = MakeAnimal(AnimalAI::Kind::Dangerous);
    auto& player = MakePlayer({15, 0, 0});
    Step();
    EXPECT_EQ(animal.state(), State::Chase);
    EXPECT_EQ(animal.currentClip(), "run");

    std::vector<double> bites;
    float health = player.hitPoints;
    for (int frame = 0; frame < 20 * kOneSecond && !player.IsDead(); ++frame) {
        Step();
        // A bite is recognised by the drop in health, so state, clip and reach are checked in the
        // very frame that did the damage.
        if (player.hitPoints < health) {
            bites.push_back(runtime().time().time());
            health = player.hitPoints;
            EXPECT_EQ(animal.state(), State::Attack);
            EXPECT_EQ(animal.currentClip(), "attack");
            EXPECT_LE(HorizontalDistance(At(animal), At(player)), animal.attackDistance);
        }
    }
    ASSERT_TRUE(player.IsDead());
    ASSERT_EQ(bites.size(), 4u) << "25 of 100 a bite";
    // The run starts 15 m away and ends 2 m short of the player: 13 / 6 is about 2.2 s, which
    // leaves some slack below 3.
    EXPECT_LT(bites.front(), 3.0) << "13 m at 6 m/s";
    for (std::size_t i = 1; i < bites.size(); ++i) {
        // Bites can fall only on whole frames, so the gap between two may be off by one frame.
        EXPECT_NEAR(bites[i] - bites[i - 1], animal.attackInterval, kFrame);
    }

    // The body stays within reach for these ten seconds, so only the player's death can keep the
    // animal from attacking or chasing.
    for (int frame = 0; frame < 10 * kOneSecond; ++frame) {
        Step();
        ASSERT_NE(animal.state(), State::Attack);
        ASSERT_NE(animal.state(), State::Chase);
    }
}

TEST_F(AnimalTest, APlayerWhoBacksOffIsChasedAgain) {
    auto& animal = MakeAnimal(AnimalAI::Kind::Dangerous);
    auto& player = MakePlayer({2, 0, 0});
    Step(2);  // notices, then finds the player within reach
    EXPECT_EQ(animal.state(), State::Attack);
    Step();
    EXPECT_EQ(player.hitPoints, 75) << "the first bite comes at once";
    // At 10 m the player is out of reach but not yet given up on, so the attack turns back into a
    // chase; at 100 m the chase ends.
    player.object().SetWorldPosition({10, 0, 0});
    Step();
    EXPECT_EQ(animal.state(), State::Chase);
    player.object().SetWorldPosition({100, 0, 0});
    Step();
    EXPECT_EQ(animal.state(), State::Idle) << "beyond the give-up distance";
}

TEST_F(AnimalTest, TheIdleClipComesFromTheIdleAnimationsOrTheNonCombatClip) {
    auto& animal = MakeAnimal(AnimalAI::Kind::Grazing);
    Step();
    ASSERT_EQ(animal.state(), State::Idle);
    EXPECT_EQ(animal.currentClip(), "idle");
    // The clip is chosen anew in each frame, so field changes show after one Step. A filled entry
    // in idleAnimations comes first, then nonCombatIdleClip, then "idle"; an entry with an empty
    // clip is passed over.
    animal.nonCombatIdleClip = "breathe";
    Step();
    EXPECT_EQ(animal.currentClip(), "breathe");
    animal.idleAnimations = {{"look_around", 1}};
    Step();
    EXPECT_EQ(animal.currentClip(), "look_around");
    animal.idleAnimations[0].clip.clear();
    Step();
    EXPECT_EQ(animal.currentClip(), "breathe");
}

TEST_F(AnimalTest, AnimalsStandOnTheTerrain) {
    engine::HeightGrid grid = engine::HeightGrid::Flat(101, 101, 1);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            // Heights are stored row by row. Each column is 0.25 higher than the last, so an
            // animal that kept its old height while crossing columns would fail at once.
            grid.heights[row * grid.columns + column] = 0.25f * static_cast<float>(column);
        }
    }
    engine::Object& terrain = runtime().CreateObject("Terrain");
    // 101 points one unit apart span 100 units, so this offset puts the world origin, where the
    // animal starts, in the middle. The base height of 2 also brings the terrain's own position
    // into the check.
    terrain.SetWorldPosition({-50, 2, -50});
    auto& collider = terrain.AddComponent<engine::TerrainCollider>();
    collider.SetGrid(std::make_shared<engine::HeightGrid>(std::move(grid)));

    // Starts far above the ground, and the height is checked from the first frame on, so the
    // animal has to be set down at once and not fall slowly.
    auto& animal = MakeAnimal(AnimalAI::Kind::Grazing, {0, 40, 0});
    for (int frame = 0; frame < 60 * kOneSecond; ++frame) {
        Step();
        const engine::Vector3 at = At(animal);
        ASSERT_NEAR(at.y, collider.SampleHeight(at.x, at.z), 1e-4f) << frame;
    }
}

TEST_F(AnimalTest, AFrozenGameFreezesTheAnimals) {
    auto& animal = MakeAnimal(AnimalAI::Kind::Dangerous);
    // The player stands within biting reach, so with time running the first bite would come within
    // a few frames.
    auto& player = MakePlayer({1, 0, 0});
    runtime().time().SetTimeScale(0);
    Step(10 * kOneSecond);
    EXPECT_EQ(player.hitPoints, 100);
    EXPECT_EQ(At(animal), (engine::Vector3{0, 0, 0}));
}

TEST(AnimalDeterminismTest, TheSameSeedAndFramesGiveTheSameHunt) {
    auto run = [] {
        // Each run gets its own engine, so both begin with the same seed, clock and empty world.
        EngineHarness engine;
        std::vector<engine::Vector3> trace;
        auto& object = engine.runtime().CreateObject("Animal");
        object.AddComponent<AnimalAI>();
        for (int frame = 0; frame < 60 * kOneSecond; ++frame) {
            engine.Step();
            trace.push_back(object.worldPosition());
        }
        return trace;
    };
    const auto first = run();
    const auto second = run();
    // Positions are compared exactly, without tolerance, because a tiny difference would grow over
    // a long hunt.
    EXPECT_EQ(first, second);
    // Two animals that never moved would also give equal traces, so at least one position has to
    // differ from the first.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](engine::Vector3 at) {
        return !(at == first.front());
    })) << "it moved at all";
}

}  // namespace
