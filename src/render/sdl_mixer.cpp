/*
 * Sounds are started, adjusted and summed here through one shared map of voices. Play adds an
 * entry and hands back its id, SetVolume only sets a target for it, and Mix moves each voice's
 * position and gain forward as it adds samples to the output. An entry leaves the map through Stop
 * or when a one-shot clip runs out, so being in the map is what counts as playing.
 */
#include "render/sdl_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace render {

namespace {

float Clamped(float volume) {
    // NaN fails both of clamp's comparisons and would come through unchanged, spoiling the summed
    // output.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

engine::VoiceId Mixer::Play(const std::string& clip, float volume, bool loop) {
    const auto found = clips_.find(clip);
    std::lock_guard lock(mutex_);
    if (found == clips_.end() || found->second->samples.empty()) {
        if (reported_.insert(clip).second) {
            engine::LogWarning("No sound for the clip '" + clip + "'");
        }
        return 0;
    }
    const engine::VoiceId voice = next_++;
    Voice& playing = voices_[voice];
    playing.clip = found->second;
    playing.volume = playing.gain = Clamped(volume);
    playing.loop = loop;
    return voice;
}

void Mixer::Stop(engine::VoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void Mixer::SetVolume(engine::VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    const auto found = voices_.find(voice);
    if (found == voices_.end()) return;
    Voice& playing = found->second;
    playing.volume = Clamped(volume);
    // The step is sized from the current gain, so a change made mid-glide carries on from there.
    // From 1 to 0.5 it is 0.5 / 256 per sample.
    playing.glide = std::abs(playing.volume - playing.gain) / static_cast<float>(kVolumeGlide);
}

bool Mixer::IsPlaying(engine::VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voices_.count(voice) > 0;
}

std::size_t Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        const std::vector<float>& samples = voice.clip->samples;
        bool ended = false;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            if (voice.position >= samples.size()) {
                if (!voice.loop) {
                    ended = true;
                    break;
                }
                // Play refuses empty clips, so sample 0 exists after the wrap.
                voice.position = 0;
            }
            if (voice.gain != voice.volume) {
                const float delta = voice.volume - voice.gain;
                // The last step lands exactly on the target; otherwise the gain could keep
                // stepping back and forth across it.
                voice.gain = std::abs(delta) <= voice.glide
                                 ? voice.volume
                                 : voice.gain + (delta > 0 ? voice.glide : -voice.glide);
            }
            const float sample = samples[voice.position++] * voice.gain;
            out[frame * 2] += sample;
            out[frame * 2 + 1] += sample;
        }
        // A one-shot voice that has just played its last sample is over now, not a buffer later.
        ended = ended || (!voice.loop && voice.position >= samples.size());
        it = ended ? voices_.erase(it) : std::next(it);
    }
    // Limited only after all voices are summed: two at 0.7 give 1.4, cut to 1.
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace render
