#pragma once
// The sound mixer behind the desktop's audio device: voices of mono clips at the output's rate,
// each with a volume and a loop flag, summed into interleaved stereo. An AudioDevice in its own
// right, so that it is tested without an audio output; SdlAudioDevice feeds its Mix to SDL.
//
// Threads: Play, Stop, SetVolume and IsPlaying come from the main thread, Mix from the audio
// thread; one lock guards the voices, held for a buffer's mixing (a few milliseconds of sound).

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace render {

// A sound, mono, samples from -1 to 1 at the mixer's rate.
struct Clip {
    std::vector<float> samples;
};
using ClipTable = std::map<std::string, std::shared_ptr<const Clip>>;

class Mixer final : public engine::AudioDevice {
  public:
    // A volume change glides to its new level over this many samples, so that it doesn't click.
    static constexpr std::size_t kVolumeGlide = 256;

    Mixer(int sampleRate, ClipTable clips) : sampleRate_(sampleRate), clips_(std::move(clips)) {}

    // 0 for a clip the table doesn't hold (reported once per name) or one with no samples.
    engine::VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void Stop(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    bool IsPlaying(engine::VoiceId voice) const override;

    // Writes the next `frames` stereo frames (left, right) to `out`, replacing what was there;
    // one-shot voices that reach their end stop. Samples are limited to -1..1.
    void Mix(float* out, std::size_t frames);

    int sampleRate() const { return sampleRate_; }
    std::size_t playingCount() const;

  private:
    struct Voice {
        std::shared_ptr<const Clip> clip;
        std::size_t position = 0;  // next sample
        float volume = 1;          // target
        float gain = 1;            // applied now, gliding to the target
        float glide = 0;           // gain change per sample while gliding
        bool loop = false;
    };

    const int sampleRate_;
    const ClipTable clips_;
    mutable std::mutex mutex_;
    std::map<engine::VoiceId, Voice> voices_;
    engine::VoiceId next_ = 1;
    std::set<std::string> reported_;  // unknown clips already reported
};

}  // namespace render
