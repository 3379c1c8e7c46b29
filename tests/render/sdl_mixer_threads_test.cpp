// The mixer across threads, as the desktop uses it: SDL's audio thread mixes while the main
// thread starts, changes and stops voices; and the SDL device itself playing a sound to its end.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "render/sdl_audio.h"
#include "render/sdl_mixer.h"

namespace {

TEST(MixerThreads, VoicesChangeWhileAnotherThreadMixes) {
    render::Mixer mixer(48000, {{"tone", std::make_shared<const render::Clip>(
                                             render::Clip{std::vector<float>(480, 0.5f)})}});
    std::atomic<bool> stop{false};
    std::atomic<long> mixed{0};
    std::thread audio([&] {
        std::vector<float> buffer(256 * 2);
        while (!stop) {
            mixer.Mix(buffer.data(), 256);
            ++mixed;
            // An output asks again once it has played some of the buffer.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 2000; ++i) {
        voices.push_back(mixer.Play("tone", 0.5f, i % 3 == 0));
        mixer.SetVolume(voices.back(), 0.25f);
        (void)mixer.IsPlaying(voices.back());
        // A handful play at a time, as in the game.
        if (voices.size() > 4) mixer.Stop(voices[voices.size() - 5]);
    }
    for (auto voice : voices) mixer.Stop(voice);
    // Let the audio thread mix at least once more after the last stop.
    const long seen = mixed;
    while (mixed < seen + 2) std::this_thread::yield();
    stop = true;
    audio.join();
    EXPECT_EQ(mixer.playingCount(), 0u);
    std::vector<float> after(16, 1.0f);
    mixer.Mix(after.data(), 8);
    EXPECT_EQ(after, std::vector<float>(16, 0.0f));
}

TEST(SdlAudioDeviceThreads, APlayedSoundRunsToItsEndOnSdlsAudioThread) {
    // SDL's silent output consumes sound in real time, as a sound card does, on its own thread.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto opened = render::SdlAudioDevice::Open();
    ASSERT_TRUE(opened) << opened.error();
    const auto& device = *opened;
    const auto cry = device->Play("rabbit_hit", 1, false);  // a fifth of a second
    const auto music = device->Play("menu_music", 0.5f, true);
    ASSERT_NE(cry, 0u);
    EXPECT_TRUE(device->IsPlaying(cry));
    const auto start = std::chrono::steady_clock::now();
    while (device->IsPlaying(cry) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(device->IsPlaying(cry)) << "the one-shot played to its end";
    EXPECT_TRUE(device->IsPlaying(music)) << "the loop goes on";
    device->SetVolume(music, 0);
    device->Stop(music);
    EXPECT_FALSE(device->IsPlaying(music));
}

}  // namespace
