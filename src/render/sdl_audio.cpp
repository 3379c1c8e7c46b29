#include "render/sdl_audio.h"

#include <SDL.h>

#include "engine/log.h"
#include "render/sdl_clips.h"

namespace render {

engine::Result<std::shared_ptr<SdlAudioDevice>> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return engine::Failure{std::string("no audio: ") + SDL_GetError()};
    }
    std::shared_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    // About 21 ms a buffer: short enough that a shot is heard with its frame, long enough not to
    // starve on a busy machine.
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // The rate may differ (the clips are made at the output's); the format and layout may not.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        const std::string error = std::string("no audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return engine::Failure{error};
    }
    device->device_ = id;
    device->rate_ = obtained.freq;
    // The clips are made at the rate obtained, so they come after the opening.
    device->clips_ = std::async(std::launch::async, SynthesizeClips, obtained.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    engine::LogInfo("Sound through " + std::string(driver ? driver : "an unnamed driver") + " at " +
                    std::to_string(obtained.freq) + " Hz");
    return device;
}

Mixer& SdlAudioDevice::mixer() const {
    if (!mixer_) {
        mixer_ = std::make_unique<Mixer>(rate_, clips_.get());
        // The device opens paused, and its callback first runs once it is unpaused here.
        SDL_PauseAudioDevice(device_, 0);
    }
    return *mixer_;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        // Waits for the callback to return, so the mixer outlives its last use.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Fill(void* device, unsigned char* stream, int bytes) {
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    static_cast<SdlAudioDevice*>(device)->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace render
