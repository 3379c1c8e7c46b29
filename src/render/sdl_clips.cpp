#include "render/sdl_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <utility>

namespace render {

namespace {

constexpr double kTau = 6.283185307179586;

// Whether a clip plays round and round, so that what runs past its end is written onto its start.
enum class Ending { Stops, Loops };

// The samples [from, to) of a clip: the part of it one thread writes.
struct Part {
    long long from = 0, to = 0;
};

// A clip being written, or one part of it: every voice is added in the same order whichever
// part is written, so a clip written in parts holds the very samples written whole. Loops are
// written round their end onto their start.
class Canvas {
  public:
    Canvas(int rate, std::vector<float>& samples, Ending ending, Part part)
        : rate_(rate), loop_(ending == Ending::Loops), samples_(samples), part_(part) {}

    int rate() const { return rate_; }

    // Adds `voice(t)` for t in [0, length) seconds, starting at `start`, to the samples of the
    // part.
    template <class Voice>
    void Add(double start, double length, Voice&& voice) {
        const auto first = static_cast<long long>(start * rate_);
        const auto count = static_cast<long long>(length * rate_);
        const auto size = static_cast<long long>(samples_.size());
        if (size == 0) return;
        // Positions from `first` on; a loop's wrap round the end by its size, each time round
        // from the lowest, as the positions come; a clip that stops ends at its end.
        const long long end = loop_ ? first + count : std::min(first + count, size);
        for (long long base = loop_ ? first / size * size : 0; base < end; base += size) {
            const long long from = std::max(first, base + part_.from);
            const long long to = std::min(end, base + part_.to);
            for (long long at = from; at < to; ++at) {
                samples_[static_cast<std::size_t>(at - base)] +=
                    static_cast<float>(voice(static_cast<double>(at - first) / rate_));
            }
            if (!loop_) break;
        }
    }

  private:
    int rate_;
    bool loop_;
    std::vector<float>& samples_;
    Part part_;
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

// What a clip is: its length, whether it loops, the peak it is scaled to and its voices, which
// `write` adds to a canvas of that length. A clip whose voices carry something from one sample to
// the next (`inOnePart`) is written by one thread; the others are written in parts at once.
struct Sound {
    double seconds = 0;
    Ending ending = Ending::Stops;
    float peak = 1;
    bool inOnePart = false;
    std::function<void(Canvas&)> write;
};

// A soft pad of chords with a plucked arpeggio over it, `beat` seconds a pluck.
Sound Music(std::vector<std::vector<int>> chords, double chordSeconds, double beat,
            double brightness, unsigned seed) {
    const double seconds = chordSeconds * static_cast<double>(chords.size());
    return {seconds, Ending::Loops, 0.6f, false, [=](Canvas& canvas) {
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
            }};
}

Sound Click(int /*rate*/) {
    return {0.06, Ending::Stops, 0.5f, false, [](Canvas& canvas) {
                const Noise noise(canvas.rate(), 0.06, 6000, 7);
                canvas.Add(0, 0.06, [&](double t) {
                    return std::sin(kTau * 1700 * t) * Decay(t, 0.01) +
                           0.4 * noise(t) * Decay(t, 0.004);
                });
            }};
}

// A rifle shot: the crack, the thump of the charge and the echo off the trees.
Sound Shot(int rate) {
    constexpr double kLength = 1.1;
    // Made once for all the parts.
    const auto noises = std::make_shared<const std::pair<Noise, Noise>>(
        Noise(rate, kLength, 9000, 11), Noise(rate, kLength, 900, 12));
    return {kLength, Ending::Stops, 0.9f, false, [noises](Canvas& canvas) {
                const Noise& crack = noises->first;
                const Noise& rumble = noises->second;
                canvas.Add(0, kLength, [&](double t) {
                    const double thump =
                        std::sin(kTau * 55 * t * (1 + 2 * Decay(t, 0.02))) * Decay(t, 0.1);
                    return 1.2 * crack(t) * Decay(t, 0.025) + 0.9 * thump +
                           0.9 * rumble(t) * Decay(t, 0.3);
                });
            }};
}

// An animal's cry: a voice of `pitch` Hz gliding by `glide` (a factor over the cry) with a
// growl of `roughness` (0 clean, 1 rough) pulsing at `pulse` Hz. Its phase runs on from sample
// to sample, so it is written in one part.
Sound Cry(double seconds, double pitch, double glide, double roughness, double pulse,
          unsigned seed) {
    return {seconds + 0.05, Ending::Stops, 0.7f, true, [=](Canvas& canvas) {
                const int rate = canvas.rate();
                const Noise breath(rate, seconds, 2500, seed);
                double phase = 0;
                canvas.Add(0, seconds, [&](double t) {
                    const double f = pitch * (1 + (glide - 1) * t / seconds) *
                                     (1 + 0.02 * std::sin(kTau * 6 * t));
                    phase += kTau * f / rate;
                    double voice = 0;
                    for (int h = 1; h <= 5; ++h) voice += std::sin(h * phase) / h;
                    const double growl = 1 - roughness * 0.5 * (1 + std::sin(kTau * pulse * t));
                    return Swell(t, 0.03, seconds) * (voice * growl + roughness * 0.6 * breath(t));
                });
            }};
}

// Wind in the trees rising and falling, with birds calling now and then.
Sound Forest(int rate) {
    constexpr double kLength = 12;
    // Made once for all the parts. Written past the end and wrapped, so that the wind joins
    // without a seam.
    const auto noise = std::make_shared<const Noise>(rate, kLength + 1, 400, 21);
    return {kLength, Ending::Loops, 0.5f, false, [noise](Canvas& canvas) {
                const Noise& wind = *noise;
                canvas.Add(0, kLength, [&](double t) {
                    const double gust =
                        0.6 + 0.4 * std::sin(kTau * t / kLength * 2) * std::sin(kTau * t / 4);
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
            }};
}

// Semitones from A4: C4 = -9, A3 = -12, F3 = -16, G3 = -14, D2 = -31, Bb1 = -35, F2 = -28.
Sound MenuMusic(int /*rate*/) {
    return Music({{-9, -5, -2, 2}, {-12, -9, -5, -1}, {-16, -12, -9, -5}, {-14, -10, -7, -2}}, 2.0,
                 0.25, 0.3, 31);
}
Sound GameplayMusic(int /*rate*/) {
    return Music(
        {{-31, -19, -16, -12}, {-35, -23, -19, -16}, {-28, -16, -12, -9}, {-33, -21, -17, -14}},
        3.0, 0.75, 0.15, 32);
}
Sound DeerCry(int /*rate*/) {
    return Cry(0.5, 520, 0.8, 0.15, 9, 41);
}
Sound RabbitCry(int /*rate*/) {
    return Cry(0.2, 1150, 0.75, 0.05, 30, 42);
}
Sound BoarCry(int /*rate*/) {
    return Cry(0.55, 120, 0.85, 0.8, 18, 43);
}
Sound BearCry(int /*rate*/) {
    return Cry(0.95, 75, 0.8, 0.9, 24, 44);
}

using Maker = Sound (*)(int rate);

// The names are those of assets/menu.json, assets/world.json and assets/animals.json.
constexpr std::pair<const char*, Maker> kClips[] = {
    {"menu_music", MenuMusic},   {"menu_click", Click}, {"gameplay_music", GameplayMusic},
    {"forest_ambience", Forest}, {"good_shot", Shot},   {"deer_hit", DeerCry},
    {"rabbit_hit", RabbitCry},   {"boar_hit", BoarCry}, {"bear_hit", BearCry},
};

// Scales `samples` so that the loudest reads `peak`.
void Scale(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) {
        for (float& s : samples) s *= peak / loudest;
    }
}

}  // namespace

ClipTable SynthesizeClips(int rate) {
    // All the clips at once, each in two parts, which write apart and so share its samples. The
    // desktop makes them while its window starts (render/sdl_audio.h): two writers a clip have
    // them ready by the time the main menu plays its music, and leave the processors to the
    // window's start and first frame, which more would slow down.
    const long long parts = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    struct Made {
        Sound sound;
        std::vector<float> samples;
    };
    std::vector<Made> made;
    for (const auto& [name, make] : kClips) {
        Sound sound = make(rate);
        const auto size = static_cast<std::size_t>(sound.seconds * rate);
        made.push_back({std::move(sound), std::vector<float>(size)});
    }
    std::vector<std::jthread> writers;
    for (Made& clip : made) {
        const auto size = static_cast<long long>(clip.samples.size());
        const long long count = clip.sound.inOnePart ? 1 : std::min(parts, std::max(1LL, size));
        for (long long i = 0; i < count; ++i) {
            const Part part{size * i / count, size * (i + 1) / count};
            writers.emplace_back([&clip, rate, part] {
                Canvas canvas(rate, clip.samples, clip.sound.ending, part);
                clip.sound.write(canvas);
            });
        }
    }
    writers.clear();  // joins them
    ClipTable clips;
    for (std::size_t i = 0; i < made.size(); ++i) {
        Scale(made[i].samples, made[i].sound.peak);
        clips[kClips[i].first] = std::make_shared<const Clip>(Clip{std::move(made[i].samples)});
    }
    return clips;
}

std::vector<std::string> SynthesizedClipNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : kClips) names.emplace_back(name);
    return names;
}

}  // namespace render
