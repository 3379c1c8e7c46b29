/*
 * Plays one clip at a time, keeping the voice number with a weak reference to the device that
 * issued it, so that later calls reach that device even after another is installed, and nothing
 * once it is gone.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would let it through.
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Screens set their volumes every frame; only a change needs to reach the device.
    if (clamped == volume_) return;
    volume_ = clamped;
    if (voice_ == 0) return;
    if (auto device = device_.lock()) device->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        LogWarning("Can't play a disabled audio source on '" + object().name() + "'");
        return;
    }
    // Comes before the clip check, so playing with an emptied clip still ends the old sound.
    Stop();
    if (clip.empty()) return;
    auto device = GetAudioDevice();
    voice_ = device->Play(clip, volume_, loop);
    device_ = device;
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (auto device = device_.lock()) device->Stop(voice_);
    voice_ = 0;
    device_.reset();
}

bool AudioSource::isPlaying() const {
    if (voice_ == 0) return false;
    const auto device = device_.lock();
    return device && device->IsPlaying(voice_);
}

void AudioSource::OnEnabled() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::OnDestroyed() {
    Stop();
}

}  // namespace engine
