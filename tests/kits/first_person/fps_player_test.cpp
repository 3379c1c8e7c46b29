// The first-person player's health and death, the weapon inventory's grant of the chosen gun and
// its selection keys, and the pooled positional sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "platform/fps_kit.h"
#include "support/engine_fixture.h"

namespace {

using fps_kit::FPSPlayer;
using fps_kit::PlayerWeapons;

// The tests put real components on runtime objects, act on them and read the resulting state. The
// health test calls the player directly and runs no frames, while the weapon tests write input
// fields that are acted on in the next `Step()`. The sound tests go through `PlayClipAt` and
// compare the pooled sources with what a silent audio device recorded. Most tables that reuse one
// object are cumulative, so the order of their rows matters.
struct TestInput : engine::Component, fps_kit::InputFields {};

using PlayerTest = testing_support::EngineTest;

TEST_F(PlayerTest, DamageTakesHealthAndDeathHappensOnce) {
    auto& player = runtime().CreateObject("Player").AddComponent<FPSPlayer>();
    int deaths = 0;
    bool restartingWhenTold = false;
    // The flag is copied inside the listener because reading it after `ApplyDamage` returns could
    // not show whether it was set before or after the event.
    player.onDeath().AddListener([&] {
        ++deaths;
        restartingWhenTold = player.restarting;
    });
    // All rows hit the same player, who starts at 100: 30 leaves 70, the next three change
    // nothing, and 100 would give -30 but stops at 0. NAN has its own row because every ordered
    // comparison with it is false, so a plain `damage <= 0` test would let it through.
    const struct {
        float damage;
        float hitPoints;
        int deaths;
    } hits[] = {
        {30, 70, 0},  {-20, 70, 0},               // no healing through damage
        {NAN, 70, 0}, {0, 70, 0},   {100, 0, 1},  // not below 0
        {10, 0, 1},                               // the dead don't die again
    };
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.damage);
        player.ApplyDamage(hit.damage);
        EXPECT_EQ(player.hitPoints, hit.hitPoints);
        EXPECT_EQ(deaths, hit.deaths);
        EXPECT_EQ(player.restarting, hit.deaths > 0);
        EXPECT_EQ(player.IsDead(), hit.deaths > 0);
    }
    EXPECT_TRUE(restartingWhenTold) << "listeners see the player as restarting";
}

class WeaponsTest : public testing_support::EngineTest {
  protected:
    // Everything is set before the first frame, since that is when the gun is granted.
    // `firstOwned` needs at least one slot.
    PlayerWeapons& MakeWeapons(int slots, int chosen, bool firstOwned = false) {
        auto& object = runtime().CreateObject("Player");
        input_ = &object.AddComponent<TestInput>();
        auto& weapons = object.AddComponent<PlayerWeapons>();
        for (int i = 0; i < slots; ++i)
            weapons.weaponOrder.push_back({"weapon " + std::to_string(i)});
        if (firstOwned) weapons.weaponOrder[0].have = true;
        // `chosen` is captured by value because the function is called in a later frame, after
        // this call has returned.
        weapons.chosenGun = [chosen] { return chosen; };
        return weapons;
    }
    // Ownership is compared as a set of slot indices, whereas `selections()` is a vector and so
    // also checks the order of selecting.
    static std::set<int> Owned(const PlayerWeapons& weapons) {
        std::set<int> owned;
        for (std::size_t i = 0; i < weapons.weaponOrder.size(); ++i) {
            if (weapons.weaponOrder[i].have) owned.insert(static_cast<int>(i));
        }
        return owned;
    }
    TestInput* input_ = nullptr;
};

TEST_F(WeaponsTest, TheChosenGunIsGrantedAtTheFirstFrame) {
    // A valid choice grants slot 2 plus one gun: 0 gives 5, 1 gives 4, 2 gives 6 and 3 gives 3.
    // The second slot is selected last and ends up in hand. Choices 7 and -1 match no gun and
    // grant nothing, not even slot 2.
    const struct Case {
        int chosen;
        bool firstOwned;
        std::set<int> owned;
        std::vector<int> selections;
    } cases[] = {
        {0, false, {2, 5}, {2, 5}}, {1, false, {2, 4}, {2, 4}}, {2, false, {2, 6}, {2, 6}},
        {3, false, {2, 3}, {2, 3}}, {7, false, {}, {}},         {-1, false, {}, {}},
        {0, true, {0}, {}},  // an authored loadout stays as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        auto& weapons = MakeWeapons(8, c.chosen, c.firstOwned);
        EXPECT_TRUE(Owned(weapons).empty() || c.firstOwned) << "nothing before the first frame";
        Step();
        EXPECT_EQ(Owned(weapons), c.owned);
        EXPECT_EQ(weapons.selections(), c.selections);
        // `back()` on an empty vector is undefined, so the weapon in hand is compared only when
        // something was selected.
        if (!c.selections.empty()) {
            EXPECT_EQ(weapons.currentWeapon, c.selections.back());
        }
        // Each case builds a new player, so the old one is destroyed and a frame run before the
        // next begins. `weapons` must not be used after this.
        runtime().Destroy(weapons.object());
        Step();
    }
}

TEST_F(WeaponsTest, ASlotBeyondTheWeaponOrderIsReportedAndSkipped) {
    // Slots 0 to 3 exist, so choice 0 can still grant slot 2 although its second slot is missing.
    auto& weapons = MakeWeapons(4, 0);  // slot 5 does not exist
    Step();
    EXPECT_EQ(Owned(weapons), (std::set<int>{2}));
    EXPECT_EQ(weapons.selections(), (std::vector<int>{2}));
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "no weapon slot 5"), 1);
}

TEST_F(WeaponsTest, WithoutAChoiceTheFirstGunIsGranted) {
    auto& weapons = MakeWeapons(8, 0);
    // The function is cleared before the first frame, and the result equals that of choice 0.
    weapons.chosenGun = nullptr;
    Step();
    EXPECT_EQ(Owned(weapons), (std::set<int>{2, 5}));
}

TEST_F(WeaponsTest, SelectionPressesPickOwnedSlots) {
    auto& weapons = MakeWeapons(8, 0);  // owns 2 and 5, holds 5
    Step();
    // Each row starts from the weapon the row before left: 5, then 2, 2, 5, 2, 5, 2 and 5. Only
    // slots 2 and 5 are owned, so next from 5 wraps to 2 and previous from 2 wraps to 5.
    struct Case {
        const char* name;
        void (*press)(TestInput&);
        int current;
    };
    const Case cases[] = {
        {"slot key of an owned slot", [](TestInput& in) { in.selectWeap2Press = true; }, 2},
        {"slot key of a slot not owned", [](TestInput& in) { in.selectWeap3Press = true; }, 2},
        {"next", [](TestInput& in) { in.selectNextPress = true; }, 5},
        {"next wraps round", [](TestInput& in) { in.selectNextPress = true; }, 2},
        {"previous wraps round", [](TestInput& in) { in.selectPrevPress = true; }, 5},
        {"wheel down", [](TestInput& in) { in.mouseWheel = -1; }, 2},
        {"wheel up", [](TestInput& in) { in.mouseWheel = 1; }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *static_cast<fps_kit::InputFields*>(input_) = {};
        // The fields were just reset, because a press left over from the previous row would
        // otherwise act again in this frame.
        c.press(*input_);
        Step();
        EXPECT_EQ(weapons.currentWeapon, c.current);
    }
    // A dead player's last presses change nothing.
    auto& player = weapons.object().AddComponent<FPSPlayer>();
    player.ApplyDamage(1000);
    *static_cast<fps_kit::InputFields*>(input_) = {};
    // Slot 2 is owned, so a living player would switch to it; staying at 5 shows that death blocks
    // the key.
    input_->selectWeap2Press = true;
    Step();
    EXPECT_EQ(weapons.currentWeapon, 5);
}

class PooledSoundTest : public testing_support::EngineTest {
  protected:
    std::shared_ptr<engine::SilentAudioDevice> device_ =
        std::make_shared<engine::SilentAudioDevice>();
    // Members are built in the order they are declared and destroyed in reverse, so the device
    // must stay above the scope that uses it.
    engine::AudioDeviceScope scope_{device_};
};

TEST_F(PooledSoundTest, APlayStandsAtItsPositionWithItsSettings) {
    fps_kit::PlayClipAt(runtime(), "roar", {3, 1, -4}, 0.5f, 1, 1.25f, 2, 300);
    const auto sounds = runtime().FindObjectsOfType<fps_kit::PooledSound>();
    // The search goes by `isPlaying()` because the pool may also hold idle sources.
    const fps_kit::PooledSound* playing = nullptr;
    for (auto* sound : sounds) {
        if (sound->source().isPlaying()) playing = sound;
    }
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->object().worldPosition(), (engine::Vector3{3, 1, -4}));
    EXPECT_EQ(playing->spatialBlend, 1.0f);
    EXPECT_EQ(playing->pitch, 1.25f);
    EXPECT_EQ(playing->minDistance, 2.0f);
    EXPECT_EQ(playing->maxDistance, 300.0f);
    ASSERT_EQ(device_->calls().size(), 1u);
    EXPECT_EQ(device_->calls()[0].clip, "roar");
    EXPECT_EQ(device_->calls()[0].volume, 0.5f);
    EXPECT_FALSE(device_->calls()[0].loop);

    fps_kit::PlayClipAt(runtime(), "", {}, 1, 1, 1, 1, 500);
    EXPECT_EQ(device_->calls().size(), 1u) << "no clip, no sound";
}

TEST_F(PooledSoundTest, AFreeSourceIsTakenFirstElseTheOldestGivesWay) {
    // Only the chirp is given a length, so advancing 0.2 seconds ends it and leaves the calls
    // playing.
    device_->SetClipLength("chirp", 0.1);
    std::vector<engine::VoiceId> voices;
    // The voice is read from the device's latest call, so `voices[n]` belongs to play number n,
    // counted from 0.
    auto play = [&](const char* clip) {
        fps_kit::PlayClipAt(runtime(), clip, {}, 1, 1, 1, 1, 500);
        voices.push_back(device_->calls().back().voice);
    };
    // The short clip goes fourth, so the source that falls free is not the oldest, and the two
    // rules can be told apart.
    for (int i = 0; i < 8; ++i) play(i == 3 ? "chirp" : "call");
    EXPECT_EQ(runtime().FindObjectsOfType<fps_kit::PooledSound>().size(), 8u) << "a pool of eight";
    device_->Advance(0.2);  // the chirp has played to its end
    play("call");
    EXPECT_NE(device_->FindVoice(voices[0]), nullptr) << "the free source was used";
    // All eight sources are busy again, so this tenth play has to displace voice 0.
    play("call");
    EXPECT_EQ(device_->FindVoice(voices[0]), nullptr) << "the oldest gave way";
    EXPECT_NE(device_->FindVoice(voices[1]), nullptr);
    play("call");
    EXPECT_EQ(device_->FindVoice(voices[1]), nullptr) << "then the next oldest";
    // Voice 9 replaced voice 0, yet it survives the next play: age counts from when a sound
    // started, not from the source's place in the pool.
    EXPECT_NE(device_->FindVoice(voices[9]), nullptr);
    // Eleven plays minus one that ended and two that were displaced leaves eight.
    EXPECT_EQ(device_->playingCount(), 8u);
}

}  // namespace
