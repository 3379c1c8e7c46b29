// The desktop's sound: the mixer's voices (volume, gliding volume changes, one-shots ending,
// loops wrapping, stopping, summing) and the synthesized clips every scene asks for by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/animals.h"
#include "content/assets.h"
#include "content/world_builder.h"
#include "engine/log.h"
#include "render/sdl_clips.h"
#include "render/sdl_mixer.h"

namespace {

using render::Clip;
using render::ClipTable;
using render::Mixer;

// Checks the mixer by playing clips whose samples are known and comparing the frames it produces
// with values worked out by hand. Most mixer tests build a Mixer over the small table from
// TestClips, start voices with Play, and pull output through Left, which advances every playing
// voice, so the order and length of those pulls matter. The second half synthesizes the real clips
// once, checks each one named by the content tables for loudness, length and a clean end or seam,
// and plays one of them through the same mixer.
std::shared_ptr<const Clip> Samples(std::vector<float> samples) {
    return std::make_shared<const Clip>(Clip{std::move(samples)});
}

// The left channel of the next `frames` frames (the clips are mono: both channels are equal).
std::vector<float> Left(Mixer& mixer, std::size_t frames) {
    // The buffer starts at 99, a value no clip here can produce, so a sample that Mix left
    // unwritten would fail the comparison instead of passing as silence.
    std::vector<float> stereo(frames * 2, 99.0f);
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left;
    for (std::size_t i = 0; i < frames; ++i) {
        // EXPECT is used because gtest's ASSERT macros return without a value and so don't compile
        // in a function that returns a vector.
        EXPECT_EQ(stereo[i * 2], stereo[i * 2 + 1]);
        left.push_back(stereo[i * 2]);
    }
    return left;
}

ClipTable TestClips() {
    // A constant level makes the expected output simply 0.5 times the volume, wherever in the clip
    // a voice has got to. "short" has distinct samples so that wrapping and ending show, and
    // "silent" has none at all.
    return {{"steady", Samples(std::vector<float>(1000, 0.5f))},
            {"short", Samples({0.1f, 0.2f, 0.3f})},
            {"silent", Samples({})}};
}

TEST(Mixer, VoicesPlayAtTheirVolumeAndSum) {
    Mixer mixer(48000, TestClips());
    const struct Case {
        std::vector<float> volumes;
        float expected;
    } cases[] = {
        {{1}, 0.5f},          {{0.5f}, 0.25f}, {{0}, 0},
        {{1.5f}, 0.5f},                        // volumes are clamped to 1
        {{0.5f, 0.5f}, 0.5f}, {{1, 1, 1}, 1},  // the sum is limited
    };
    for (const auto& c : cases) {
        std::vector<engine::VoiceId> voices;
        for (float volume : c.volumes) voices.push_back(mixer.Play("steady", volume, false));
        for (float sample : Left(mixer, 16)) ASSERT_FLOAT_EQ(sample, c.expected);
        // A one-shot of "steady" lasts 1000 frames and only 16 were pulled, so without this stop
        // its voices would be added to the next case's sum.
        for (auto voice : voices) mixer.Stop(voice);
    }
    EXPECT_EQ(Left(mixer, 4), std::vector<float>(4, 0.0f)) << "nothing plays: silence";
}

TEST(Mixer, AVolumeChangeGlidesToItsNewLevel) {
    Mixer mixer(48000, TestClips());
    const auto voice = mixer.Play("steady", 1, true);
    mixer.SetVolume(voice, 0.5f);
    // The glide runs from 0.5 to 0.25 in the output. Pulling 10 frames more than its length puts
    // the last sample at the new level, while the middle one must lie strictly between the two.
    const auto samples = Left(mixer, Mixer::kVolumeGlide + 10);
    EXPECT_GT(samples.front(), 0.49f) << "no jump";
    EXPECT_LT(samples[Mixer::kVolumeGlide / 2], 0.5f);
    EXPECT_GT(samples[Mixer::kVolumeGlide / 2], 0.25f);
    EXPECT_FLOAT_EQ(samples.back(), 0.25f);
    mixer.SetVolume(voice, -3);
    EXPECT_FLOAT_EQ(Left(mixer, Mixer::kVolumeGlide + 1).back(), 0) << "clamped to 0";
}

TEST(Mixer, OneShotsEndWithTheirClipAndLoopsWrap) {
    Mixer mixer(48000, TestClips());
    const auto once = mixer.Play("short", 1, false);
    EXPECT_TRUE(mixer.IsPlaying(once));
    const auto samples = Left(mixer, 5);
    EXPECT_EQ(samples, (std::vector<float>{0.1f, 0.2f, 0.3f, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(once));

    const auto exact = mixer.Play("short", 1, false);
    // Pulls exactly the clip's three samples, so the voice must be released in the same Mix call
    // that plays the last one.
    Left(mixer, 3);
    EXPECT_FALSE(mixer.IsPlaying(exact)) << "over with its last sample, not a buffer later";

    const auto looped = mixer.Play("short", 1, true);
    // Seven frames are two full passes of three samples plus the first sample of a third.
    EXPECT_EQ(Left(mixer, 7), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(Mixer, AClipItDoesNotHaveGetsNoVoiceAndIsReportedOnce) {
    engine::LogCapture log;
    Mixer mixer(48000, TestClips());
    EXPECT_EQ(mixer.Play("nothing", 1, false), 0u);
    EXPECT_EQ(mixer.Play("nothing", 1, true), 0u);
    EXPECT_EQ(mixer.Play("silent", 1, false), 0u);
    // Three refused plays give two warnings: "nothing" is reported once for its two attempts, and
    // "silent", which is in the table but has no samples, once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_FALSE(mixer.IsPlaying(0));
    // Stopping voice 0, which Play returns on failure, or changing an id that was never handed out
    // has to be harmless.
    mixer.Stop(0);
    mixer.SetVolume(12345, 1);
}

// The clips the scenes and content tables name, with whether they loop.
std::vector<std::pair<std::string, bool>> ClipsTheGameUses() {
    const content::MenuTable menu = content::LoadMenuTable();
    const content::WorldTable world = content::LoadWorldTable();
    std::vector<std::pair<std::string, bool>> clips = {
        {menu.musicClip, true},  {menu.soundClip, false},     {world.musicClip, true},
        {world.soundClip, true}, {world.goodShotClip, false},
    };
    for (const auto& species : content::LoadSpeciesTable()) {
        // A species may have no hit sound, and an empty name would fail the lookup in the clip
        // table.
        if (!species.hitSound.empty()) clips.emplace_back(species.hitSound, false);
    }
    return clips;
}

constexpr int kRate = 48000;

// Made once: synthesis takes a moment in a debug build.
const ClipTable& Synthesized() {
    static const ClipTable clips = render::SynthesizeClips(kRate);
    return clips;
}

TEST(SynthesizedClips, EverySoundTheGameNamesIsMadeAndLoopsJoinWithoutASeam) {
    const ClipTable& clips = Synthesized();
    const auto names = render::SynthesizedClipNames();
    EXPECT_EQ(names.size(), clips.size());
    const auto used = ClipsTheGameUses();
    // Five names are fixed, so at least one species must contribute a hit sound. This keeps the
    // loop below from passing on a table without any.
    ASSERT_GE(used.size(), 6u);
    for (const auto& [name, loops] : used) {
        SCOPED_TRACE(name);
        const auto found = clips.find(name);
        ASSERT_NE(found, clips.end()) << "the game would play silence";
        const std::vector<float>& samples = found->second->samples;
        // At 48000 samples a second this is 960 samples, or 20 milliseconds.
        ASSERT_GT(samples.size(), static_cast<std::size_t>(kRate / 50));
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f) << "audible";
        EXPECT_LE(peak, 0.9f) << "room for other sounds";
        if (loops) {
            EXPECT_GE(samples.size(), static_cast<std::size_t>(kRate * 4)) << "not a short cycle";
            // When a loop wraps, the first sample follows the last one directly, so a large step
            // between them would be heard.
            EXPECT_LT(std::abs(samples.back() - samples.front()), 0.05f) << "clicks at the seam";
        } else {
            EXPECT_LT(std::abs(samples.back()), 0.02f) << "ends in silence";
        }
    }
}

TEST(SynthesizedClips, PlayThroughTheMixerAtTheVolumeOfTheirSource) {
    Mixer mixer(kRate, Synthesized());
    const auto loud = mixer.Play("good_shot", 1, false);
    const auto full = Left(mixer, 4800);
    // The loud voice may still be playing after a tenth of a second and would otherwise be mixed
    // into the quiet measurement.
    mixer.Stop(loud);
    mixer.Play("good_shot", 0.25f, false);
    const auto quiet = Left(mixer, 4800);
    float fullPeak = 0, quietPeak = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        fullPeak = std::max(fullPeak, std::abs(full[i]));
        quietPeak = std::max(quietPeak, std::abs(quiet[i]));
    }
    EXPECT_GT(fullPeak, 0.5f);
    EXPECT_NEAR(quietPeak, fullPeak * 0.25f, 1e-4f);
}

}  // namespace
