#pragma once
// The platform half of the desktop front-end, part three: the engine's audio device over SDL's
// audio output. Sounds are the synthesized clips (render/sdl_clips.h) mixed by a Mixer on SDL's
// audio thread; the engine calls it from the main thread like any AudioDevice.

#include <future>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/result.h"
#include "render/sdl_mixer.h"

namespace render {

class SdlAudioDevice final : public engine::AudioDevice {
  public:
    // Opens the default output and starts synthesizing the clips at its rate, which goes on while
    // the game starts; the first call that needs them waits for the rest. Fails, saying why, when
    // there is no output; the game then plays on the silent device.
    static engine::Result<std::shared_ptr<SdlAudioDevice>> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    engine::VoiceId Play(const std::string& clip, float volume, bool loop) override {
        return mixer().Play(clip, volume, loop);
    }
    void Stop(engine::VoiceId voice) override { mixer().Stop(voice); }
    void SetVolume(engine::VoiceId voice, float volume) override {
        mixer().SetVolume(voice, volume);
    }
    bool IsPlaying(engine::VoiceId voice) const override { return mixer().IsPlaying(voice); }

    // The mixer of the synthesized clips, made (and the output started) once they are.
    Mixer& mixer() const;

  private:
    SdlAudioDevice() = default;
    static void Fill(void* device, unsigned char* stream, int bytes);

    int rate_ = 0;
    mutable std::future<ClipTable> clips_;
    // Made on the main thread before the output is unpaused, so SDL's audio thread, which only
    // runs once it is, always finds it.
    mutable std::unique_ptr<Mixer> mixer_;
    unsigned device_ = 0;  // SDL_AudioDeviceID
};

}  // namespace render
