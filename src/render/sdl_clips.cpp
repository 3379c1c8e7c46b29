#include "render/sdl_clips.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace render {

namespace {

constexpr double kTau = 6.283185307179586;

// Whether a clip plays round and round, so that what runs past its end is written onto its start.
enum class Ending { Stops, Loops };

// A clip being written, `seconds` long; loops are written round their end onto their start.
class Canvas {
  public:
    Canvas(int rate, double seconds, Ending ending)
        : rate_(rate),
          loop_(ending == Ending::Loops),
          samples_(static_cast<std::size_t>(seconds * rate)) {}

    int rate() const { return rate_; }
    double seconds() const { return static_cast<double>(samples_.size()) / rate_; }

    // Adds `voice(t)` for t in [0, length) seconds, starting at `start`.
    template <class Voice>
    void Add(double start, double length, Voice&& voice) {
        const auto first = static_cast<long long>(start * rate_);
        const auto count = static_cast<long long>(length * rate_);
        const auto size = static_cast<long long>(samples_.size());
        for (long long i = 0; i < count; ++i) {
            long long at = first + i;
            if (loop_) {
                at %= size;
            } else if (at >= size) {
                break;
            }
            samples_[static_cast<std::size_t>(at)] +=
                static_cast<float>(voice(static_cast<double>(i) / rate_));
        }
    }

    // Scales the clip so that its loudest sample reads `peak`.
    Clip Finish(float peak) {
        float loudest = 0;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        if (loudest > 0) {
            for (float& s : samples_) s *= peak / loudest;
        }
        return Clip{std::move(samples_)};
    }

  private:
    int rate_;
    bool loop_;
    std::vector<float> samples_;
};

// Noise with a one-pole low-pass of the given cut-off, made ahead so voices can read it by time.
class Noise {
  public:
    Noise(int rate, double seconds, double cutoff, unsigned seed) {
        std::minstd_rand random(seed);
        std::uniform_real_distribution<double> white(-1, 1);
        const double a = 1 - std::exp(-kTau * cutoff / rate);
        double state = 0;
        values_.resize(static_cast<std::size_t>(seconds * rate) + 1);
        for (double& v : values_) v = state += a * (white(random) - state);
        rate_ = rate;
    }
    double operator()(double t) const {
        const auto i = static_cast<std::size_t>(t * rate_);
        return i < values_.size() ? values_[i] : 0;
    }

  private:
    std::vector<double> values_;
    int rate_ = 1;
};

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Rises over `attack` seconds and falls to 0 at `length`, smoothly at both ends.
double Swell(double t, double attack, double length) {
    if (t < 0 || t >= length) return 0;
    if (t < attack) return std::sin(t / attack * kTau / 4);
    const double fall = (t - attack) / (length - attack);
    return std::cos(fall * kTau / 4);
}

double Decay(double t, double seconds) {
    return std::exp(-t / seconds);
}

// A soft pad of chords with a plucked arpeggio over it, `beat` seconds a pluck.
Clip Music(int rate, const std::vector<std::vector<int>>& chords, double chordSeconds, double beat,
           double brightness, unsigned seed) {
    Canvas canvas(rate, chordSeconds * static_cast<double>(chords.size()), Ending::Loops);
    std::minstd_rand random(seed);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double start = chordSeconds * static_cast<double>(c);
        // Each chord swells over the next one's start, round the end of the loop too.
        const double length = chordSeconds * 1.3;
        for (int note : chords[c]) {
            const double f = Note(note);
            canvas.Add(start, length, [=](double t) {
                const double body =
                    std::sin(kTau * f * t) + brightness * std::sin(kTau * 2 * f * t);
                return 0.2 * Swell(t, length * 0.35, length) * body;
            });
        }
        const auto plucks = static_cast<int>(chordSeconds / beat);
        for (int p = 0; p < plucks; ++p) {
            const int note = chords[c][random() % chords[c].size()] + 12;
            const double f = Note(note);
            canvas.Add(start + p * beat, 1.2, [=](double t) {
                const double attack = std::min(1.0, t / 0.004);
                return 0.22 * attack * Decay(t, 0.35) *
                       (std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 3 * f * t));
            });
        }
    }
    return canvas.Finish(0.6f);
}

Clip Click(int rate) {
    Canvas canvas(rate, 0.06, Ending::Stops);
    const Noise noise(rate, 0.06, 6000, 7);
    canvas.Add(0, 0.06, [&](double t) {
        return std::sin(kTau * 1700 * t) * Decay(t, 0.01) + 0.4 * noise(t) * Decay(t, 0.004);
    });
    return canvas.Finish(0.5f);
}

// A rifle shot: the crack, the thump of the charge and the echo off the trees.
Clip Shot(int rate) {
    constexpr double kLength = 1.1;
    Canvas canvas(rate, kLength, Ending::Stops);
    const Noise crack(rate, kLength, 9000, 11);
    const Noise rumble(rate, kLength, 900, 12);
    canvas.Add(0, kLength, [&](double t) {
        const double thump = std::sin(kTau * 55 * t * (1 + 2 * Decay(t, 0.02))) * Decay(t, 0.1);
        return 1.2 * crack(t) * Decay(t, 0.025) + 0.9 * thump + 0.9 * rumble(t) * Decay(t, 0.3);
    });
    return canvas.Finish(0.9f);
}

// An animal's cry: a voice of `pitch` Hz gliding by `glide` (a factor over the cry) with a
// growl of `roughness` (0 clean, 1 rough) pulsing at `pulse` Hz.
Clip Cry(int rate, double seconds, double pitch, double glide, double roughness, double pulse,
         unsigned seed) {
    Canvas canvas(rate, seconds + 0.05, Ending::Stops);
    const Noise breath(rate, seconds, 2500, seed);
    double phase = 0;
    canvas.Add(0, seconds, [&](double t) {
        const double f =
            pitch * (1 + (glide - 1) * t / seconds) * (1 + 0.02 * std::sin(kTau * 6 * t));
        phase += kTau * f / rate;
        double voice = 0;
        for (int h = 1; h <= 5; ++h) voice += std::sin(h * phase) / h;
        const double growl = 1 - roughness * 0.5 * (1 + std::sin(kTau * pulse * t));
        return Swell(t, 0.03, seconds) * (voice * growl + roughness * 0.6 * breath(t));
    });
    return canvas.Finish(0.7f);
}

// Wind in the trees rising and falling, with birds calling now and then.
Clip Forest(int rate) {
    constexpr double kLength = 12;
    Canvas canvas(rate, kLength, Ending::Loops);
    // Written past the end and wrapped, so that the wind joins without a seam.
    const Noise wind(rate, kLength + 1, 400, 21);
    canvas.Add(0, kLength, [&](double t) {
        const double gust = 0.6 + 0.4 * std::sin(kTau * t / kLength * 2) * std::sin(kTau * t / 4);
        const double fadeIn = std::min(1.0, t / 0.5);
        return 0.5 * gust * fadeIn * wind(t);
    });
    canvas.Add(kLength, 0.5,
               [&](double t) { return 0.5 * (1 - t / 0.5) * 0.6 * wind(kLength + t); });
    std::minstd_rand random(22);
    std::uniform_real_distribution<double> when(0, kLength), pitch(2600, 4200);
    for (int call = 0; call < 7; ++call) {
        const double start = when(random), f = pitch(random);
        for (int chirp = 0; chirp < 3; ++chirp) {
            canvas.Add(start + chirp * 0.13, 0.09, [=](double t) {
                const double sweep = f * (1 + 0.35 * t / 0.09);
                return 0.12 * Swell(t, 0.01, 0.09) * std::sin(kTau * sweep * t);
            });
        }
    }
    return canvas.Finish(0.5f);
}

using Maker = Clip (*)(int rate);

// Semitones from A4: C4 = -9, A3 = -12, F3 = -16, G3 = -14, D2 = -31, Bb1 = -35, F2 = -28.
Clip MenuMusic(int rate) {
    return Music(rate, {{-9, -5, -2, 2}, {-12, -9, -5, -1}, {-16, -12, -9, -5}, {-14, -10, -7, -2}},
                 2.0, 0.25, 0.3, 31);
}
Clip GameplayMusic(int rate) {
    return Music(
        rate,
        {{-31, -19, -16, -12}, {-35, -23, -19, -16}, {-28, -16, -12, -9}, {-33, -21, -17, -14}},
        3.0, 0.75, 0.15, 32);
}
Clip DeerCry(int rate) {
    return Cry(rate, 0.5, 520, 0.8, 0.15, 9, 41);
}
Clip RabbitCry(int rate) {
    return Cry(rate, 0.2, 1150, 0.75, 0.05, 30, 42);
}
Clip BoarCry(int rate) {
    return Cry(rate, 0.55, 120, 0.85, 0.8, 18, 43);
}
Clip BearCry(int rate) {
    return Cry(rate, 0.95, 75, 0.8, 0.9, 24, 44);
}

// The names are those of assets/menu.json, assets/world.json and assets/animals.json.
constexpr std::pair<const char*, Maker> kClips[] = {
    {"menu_music", MenuMusic},   {"menu_click", Click}, {"gameplay_music", GameplayMusic},
    {"forest_ambience", Forest}, {"good_shot", Shot},   {"deer_hit", DeerCry},
    {"rabbit_hit", RabbitCry},   {"boar_hit", BoarCry}, {"bear_hit", BearCry},
};

}  // namespace

ClipTable SynthesizeClips(int rate) {
    ClipTable clips;
    for (const auto& [name, make] : kClips) {
        clips[name] = std::make_shared<const Clip>(make(rate));
    }
    return clips;
}

std::vector<std::string> SynthesizedClipNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : kClips) names.emplace_back(name);
    return names;
}

}  // namespace render
