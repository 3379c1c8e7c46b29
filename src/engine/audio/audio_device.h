#pragma once
// Where sounds are played: the desktop front-end installs a device over its audio output; headless
// runs and tests use the silent device, which only records what it was asked. The device is
// process-wide and used on the main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A playing sound, as the device that plays it numbers it; 0 is no voice.
using VoiceId = std::uint64_t;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Starts `clip` (a sound's name) at `volume` (0 to 1); returns its voice, or 0 when the clip
    // can't be played.
    virtual VoiceId Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // False once the voice has been stopped or has played to its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// Plays nothing and remembers everything. A voice plays until stopped, unless its clip was given a
// length and Advance has since moved past it (without looping).
class SilentAudioDevice final : public AudioDevice {
  public:
    enum class CallKind { Play, Stop, SetVolume };
    struct Call {
        CallKind kind;
        VoiceId voice;
        std::string clip;
        float volume;
        bool loop;
    };
    struct Voice {
        std::string clip;
        float volume;
        bool loop;
        double played;  // seconds since it started
    };

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    // Lets one-shot voices of `clip` end after `seconds` of Advance.
    void SetClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }
    // Moves playback on; one-shot voices past their clip's length end.
    void Advance(double seconds);

    // The most recent calls, oldest first; a long session keeps only the last kMaxCalls or so.
    const std::vector<Call>& calls() const { return calls_; }
    static constexpr std::size_t kMaxCalls = 4096;
    // The voice, while it plays; nullptr otherwise.
    const Voice* FindVoice(VoiceId voice) const;
    std::size_t playingCount() const { return voices_.size(); }
    void ClearCalls() { calls_.clear(); }

  private:
    void Record(Call call);

    std::vector<Call> calls_;
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, double> lengths_;
    VoiceId next_ = 1;
};

// The device sounds go to; a silent device until one is installed.
std::shared_ptr<AudioDevice> GetAudioDevice();
// Installs `device`; nullptr puts a fresh silent device back. Voices already playing stay with the
// device that started them.
void SetAudioDevice(std::shared_ptr<AudioDevice> device);

// Installs a device for its lifetime, then puts the previous one back: for tests and hosts.
class AudioDeviceScope {
  public:
    explicit AudioDeviceScope(std::shared_ptr<AudioDevice> device) : previous_(GetAudioDevice()) {
        SetAudioDevice(std::move(device));
    }
    ~AudioDeviceScope() { SetAudioDevice(std::move(previous_)); }
    AudioDeviceScope(const AudioDeviceScope&) = delete;
    AudioDeviceScope& operator=(const AudioDeviceScope&) = delete;

  private:
    std::shared_ptr<AudioDevice> previous_;
};

}  // namespace engine
