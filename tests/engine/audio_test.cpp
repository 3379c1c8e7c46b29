// Audio sources over the silent device.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "support/engine_fixture.h"

namespace {

using engine::AudioSource;
using engine::SilentAudioDevice;
using CallKind = SilentAudioDevice::CallKind;

class AudioTest : public testing_support::EngineTest {
  protected:
    AudioSource& AddSource(const char* clip, bool loop = false) {
        auto& source = runtime().CreateObject(clip).AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = loop;
        return source;
    }
    // The voice behind the device's latest call, of whatever kind. Null before the first call, so
    // the volume test asserts on it before reading a field.
    const SilentAudioDevice::Voice* LastVoice() const {
        return device_->calls().empty() ? nullptr
                                        : device_->FindVoice(device_->calls().back().voice);
    }

    // Declared before the scope, which is initialised from it: members are constructed in this
    // order, and swapped they would have the scope read a pointer that does not exist yet.
    std::shared_ptr<SilentAudioDevice> device_ = std::make_shared<SilentAudioDevice>();
    engine::AudioDeviceScope scope_{device_};
};

TEST_F(AudioTest, PlayStartsTheClipAtTheVolumeAndStopEndsIt) {
    AudioSource& music = AddSource("theme", true);
    music.SetVolume(.4f);
    EXPECT_FALSE(music.isPlaying());
    music.Play();
    ASSERT_TRUE(music.isPlaying());
    // A reference into the device's call list, so its fields are read before Stop adds another
    // call.
    const auto& play = device_->calls().back();
    EXPECT_EQ(play.kind, CallKind::Play);
    EXPECT_EQ(play.clip, "theme");
    EXPECT_EQ(play.volume, .4f);
    EXPECT_TRUE(play.loop);

    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(device_->calls().back().kind, CallKind::Stop);
    EXPECT_EQ(device_->playingCount(), 0u);
}

TEST_F(AudioTest, VolumeIsClampedAndReachesThePlayingVoice) {
    AudioSource& sound = AddSource("shot");
    sound.Play();
    // Each stored value differs from the one before it (.5, 0, 1, 0), so an assignment that was
    // dropped would show. NaN follows a stored 1, so ignoring it would fail too.
    const struct {
        float assigned, stored;
    } cases[] = {{.5f, .5f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assigned);
        sound.SetVolume(c.assigned);
        EXPECT_EQ(sound.volume(), c.stored);
        ASSERT_NE(LastVoice(), nullptr);
        EXPECT_EQ(LastVoice()->volume, c.stored);
    }
}

TEST_F(AudioTest, PlayingAgainRestartsAndAnEmptyClipPlaysNothing) {
    AudioSource& sound = AddSource("shot");
    sound.Play();
    sound.Play();
    EXPECT_EQ(device_->playingCount(), 1u);
    // Play, Stop, Play: the second Play ends the first voice before it starts its own, which keeps
    // one voice for the source.
    ASSERT_EQ(device_->calls().size(), 3u);
    EXPECT_EQ(device_->calls()[1].kind, CallKind::Stop);

    // A voice is still running here, so the last count also shows that Play with no clip ends the
    // earlier voice rather than leaving it on.
    sound.clip.clear();
    sound.Play();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(device_->playingCount(), 0u);
}

TEST_F(AudioTest, EnablingPlaysWhenAskedAndDisablingOrDestroyingStops) {
    engine::Object& object = runtime().CreateObject("music");
    // Inactive first, because a component added to an active object is enabled inside
    // AddComponent, before clip and playOnEnable could be set.
    object.SetActive(false);
    auto& music = object.AddComponent<AudioSource>();
    music.clip = "theme";
    music.playOnEnable = true;
    EXPECT_EQ(device_->playingCount(), 0u);

    object.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    music.SetEnabled(false);
    EXPECT_FALSE(music.isPlaying());
    music.SetEnabled(true);
    EXPECT_TRUE(music.isPlaying());

    runtime().Destroy(object);
    runtime().Step();
    EXPECT_EQ(device_->playingCount(), 0u);
}

TEST_F(AudioTest, ADisabledSourceWarnsInsteadOfPlaying) {
    AudioSource& sound = AddSource("shot");
    sound.SetEnabled(false);
    engine::LogCapture log;
    sound.Play();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(device_->calls().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "disabled audio source"), 1);
}

TEST_F(AudioTest, OneShotsEndAfterTheirLengthAndLoopsDoNot) {
    device_->SetClipLength("shot", .5);
    device_->SetClipLength("theme", .5);
    AudioSource& shot = AddSource("shot");
    AudioSource& theme = AddSource("theme", true);
    shot.Play();
    theme.Play();
    device_->Advance(.4);
    EXPECT_TRUE(shot.isPlaying());
    // .4 + .1 reaches the length of .5 exactly, and a one-shot has ended at that moment, not after
    // it.
    device_->Advance(.1);
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_TRUE(theme.isPlaying());
}

TEST_F(AudioTest, AVoiceStaysWithTheDeviceThatStartedIt) {
    AudioSource& music = AddSource("theme", true);
    music.Play();
    auto other = std::make_shared<SilentAudioDevice>();
    {
        // Both calls below are made while another device is current; had the source looked the
        // device up again, they would appear in the other's list.
        engine::AudioDeviceScope swapped(other);
        EXPECT_EQ(engine::GetAudioDevice(), other);
        music.SetVolume(.2f);
        music.Stop();
    }
    EXPECT_EQ(engine::GetAudioDevice(), device_);
    EXPECT_TRUE(other->calls().empty());
    EXPECT_EQ(device_->calls().back().kind, CallKind::Stop);
}

TEST(AudioDevice, ClearingTheDeviceInstallsASilentOne) {
    // The current device outlives a single test, so the one found here is put back at the end.
    const auto before = engine::GetAudioDevice();
    engine::SetAudioDevice(nullptr);
    const auto device = engine::GetAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(device.get()), nullptr);
    engine::SetAudioDevice(before);
}

}  // namespace
