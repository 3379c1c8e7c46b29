#pragma once
// The platform half of the desktop front-end, part three: the engine's audio device over SDL's
// audio output. Sounds are the synthesized clips (render/sdl_clips.h) mixed by a Mixer on SDL's
// audio thread; the engine calls it from the main thread like any AudioDevice.

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/result.h"
#include "render/sdl_mixer.h"

namespace render {

class SdlAudioDevice final : public engine::AudioDevice {
  public:
    // Opens the default output and synthesizes the clips at its rate. Fails, saying why, when
    // there is no output; the game then plays on the silent device.
    static engine::Result<std::shared_ptr<SdlAudioDevice>> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    engine::VoiceId Play(const std::string& clip, float volume, bool loop) override {
        return mixer_->Play(clip, volume, loop);
    }
    void Stop(engine::VoiceId voice) override { mixer_->Stop(voice); }
    void SetVolume(engine::VoiceId voice, float volume) override {
        mixer_->SetVolume(voice, volume);
    }
    bool IsPlaying(engine::VoiceId voice) const override { return mixer_->IsPlaying(voice); }

    const Mixer& mixer() const { return *mixer_; }

  private:
    SdlAudioDevice() = default;
    static void Fill(void* device, unsigned char* stream, int bytes);

    std::unique_ptr<Mixer> mixer_;
    unsigned device_ = 0;  // SDL_AudioDeviceID
};

}  // namespace render
