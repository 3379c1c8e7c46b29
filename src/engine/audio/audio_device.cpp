/*
 * Keeps the one audio device the program plays through, and implements the silent device that
 * stands there until another is installed. The silent device makes no sound but tracks its voices
 * and records the calls made to it; its time moves only through Advance.
 */
#include "engine/audio/audio_device.h"

#include <utility>

namespace engine {

namespace {

std::shared_ptr<AudioDevice>& Installed() {
    // Created on first use, so it is ready however early it is asked for.
    static std::shared_ptr<AudioDevice> device = std::make_shared<SilentAudioDevice>();
    return device;
}

}  // namespace

std::shared_ptr<AudioDevice> GetAudioDevice() {
    return Installed();
}

void SetAudioDevice(std::shared_ptr<AudioDevice> device) {
    // Null brings back a new silent device, so GetAudioDevice never returns null.
    Installed() = device ? std::move(device) : std::make_shared<SilentAudioDevice>();
}

VoiceId SilentAudioDevice::Play(const std::string& clip, float volume, bool loop) {
    const VoiceId voice = next_++;
    Record({CallKind::Play, voice, clip, volume, loop});
    voices_[voice] = {clip, volume, loop, 0.0};
    return voice;
}

void SilentAudioDevice::Record(Call call) {
    // Dropping the older half at once keeps the cost of the cap small per call.
    if (calls_.size() >= kMaxCalls) {
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxCalls / 2));
    }
    calls_.push_back(std::move(call));
}

void SilentAudioDevice::Stop(VoiceId voice) {
    const auto found = voices_.find(voice);
    // Recorded even for a voice that has ended, with an empty clip name. This must precede the
    // erase, which would destroy the name.
    Record({CallKind::Stop, voice, found != voices_.end() ? found->second.clip : "", 0, false});
    if (found != voices_.end()) voices_.erase(found);
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    const auto found = voices_.find(voice);
    // Unlike Stop, a call for an unknown voice leaves no record.
    if (found == voices_.end()) return;
    found->second.volume = volume;
    Record({CallKind::SetVolume, voice, found->second.clip, volume, found->second.loop});
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    return voices_.count(voice) > 0;
}

void SilentAudioDevice::Advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        voice.played += seconds;
        const auto length = lengths_.find(voice.clip);
        // Looping voices and clips of unknown length play until stopped. A clip of length 2 ends
        // once advances of 1.5 and 0.5 have added up.
        if (!voice.loop && length != lengths_.end() && voice.played >= length->second) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer is good only until Stop or Advance removes the voice.
const SilentAudioDevice::Voice* SilentAudioDevice::FindVoice(VoiceId voice) const {
    const auto found = voices_.find(voice);
    return found != voices_.end() ? &found->second : nullptr;
}

}  // namespace engine
