/*
 * Turns a seed into a complete session plan. PlanSession draws device, habits and length from one
 * sequence, then splits the length over the launches, and DrawLaunch fills in each launch from a
 * sequence of its own. Within a sequence the order of the draws is part of the result: adding,
 * removing or moving one changes the values drawn after it for the same seed.
 */
#include "app/simulate/session_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/number_format.h"

namespace simulate {

namespace {

// SplitMix64: a fixed sequence for a seed, the same on every platform and library, as the
// standard distributions are not.
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From 0 up to 1.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double In(const Range& range) { return range.low + (range.high - range.low) * Unit(); }
    // Both ends are included, after rounding inwards: 1.2 to 3.9 gives 2 or 3. A range with no
    // whole number in it, such as 1.2 to 1.8, gives its low end rounded up, here 2.
    int Whole(const Range& range) {
        const auto low = static_cast<long long>(std::ceil(range.low));
        const auto high = std::max(low, static_cast<long long>(std::floor(range.high)));
        return static_cast<int>(
            low + static_cast<long long>(Unit() * static_cast<double>(high - low + 1)));
    }
    // Unit stays below 1, so a share of 1 always holds and a share of 0 never does.
    bool Chance(double share) { return Unit() < share; }

  private:
    std::uint64_t state_;
};

// Times in the script to a tenth of a second, as the plan is drawn to.
double Tenth(double seconds) {
    return std::round(seconds * 10) / 10;
}

AdHabit FullScreen(Draw& draw, const FullScreenHabit& habit) {
    const bool leaves = draw.Chance(habit.leaveShare);
    return {leaves ? "leave" : "close", Tenth(draw.In(habit.closeSeconds))};
}

}  // namespace

// Of the plan only seed and adsFreeAfterFirst are read, so both must be set before the call.
// Counting launches from 1 in the seed keeps launch 0 off the sequence PlanSession itself draws
// from.
LaunchPlan DrawLaunch(const PlayerProfile& profile, const SessionPlan& plan, int launch,
                      double seconds) {
    // Each launch's own draw, so that a launch added later draws the same whatever came before.
    Draw draw(plan.seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(launch + 1)));
    LaunchPlan result;
    result.seconds = seconds;
    result.levels = draw.Whole(profile.levelsPerLaunch);
    result.seed = static_cast<std::uint32_t>(draw.Next() >> 32);
    result.adsFree = plan.adsFreeAfterFirst && launch > 0;
    // The expected number of pauses in the launch, its fraction taken by chance; at most
    // kMaxPauses, so that a script stays a few kilobytes.
    constexpr double kMaxPauses = 1000;
    // For example, 6 pauses per hour over 900 seconds make 1.5: one pause for certain and a second
    // in half of the launches.
    const double expected = profile.pausesPerHour * seconds / 3600;
    const int pauses = static_cast<int>(std::min(kMaxPauses, std::floor(expected))) +
                       (expected < kMaxPauses && draw.Chance(expected - std::floor(expected)));
    double at = 0;
    for (int p = 0; p < pauses; ++p) {
        // Each wait is at most an equal part of the launch, but the time away comes on top, so the
        // pauses can outgrow it.
        const double after = Tenth(draw.Unit() * seconds / pauses);
        const double away = Tenth(draw.In(profile.pauseSeconds));
        // The first pause that would not end before the launch does is dropped with all after it.
        // In 100 seconds, 40 + 30 fits, then 20 + 15 would reach 105 and is left out.
        if (at + after + away >= seconds) break;
        result.pauses.push_back({after, away});
        at += after + away;
    }
    return result;
}

std::string LaunchPlan::Script() const {
    std::string script;
    for (const Pause& pause : pauses) {
        if (!script.empty()) script += "; ";
        script += "wait " + engine::ShortestText(pause.after) + "; pause " +
                  engine::ShortestText(pause.seconds);
    }
    return script;
}

// The generator's step maps different states to different outputs, so two indices under one base
// seed never share a session seed.
std::uint64_t SessionSeed(std::uint64_t baseSeed, int index) {
    Draw draw(baseSeed * 0x100000001B3ull + static_cast<std::uint64_t>(index));
    return draw.Next();
}

SessionPlan PlanSession(const PlayerProfile& profile, const DeviceMix& devices,
                        std::uint64_t baseSeed, int index, std::optional<double> hours) {
    SessionPlan plan;
    plan.index = index;
    plan.seed = SessionSeed(baseSeed, index);
    Draw draw(plan.seed);

    std::vector<double> shares;
    for (const auto& [code, share] : devices.countries) shares.push_back(share);
    // The shares are listed in the order of the countries, so the picked position indexes both.
    plan.country = devices.countries[PickShare(shares, draw.Unit())].first;
    shares.clear();
    for (const auto& memory : devices.memory) shares.push_back(memory.share);
    const MemoryProfile& memory = devices.memory[PickShare(shares, draw.Unit())];
    plan.memory = memory.name;
    plan.device = DeviceProfileText(memory, plan.country);

    plan.interstitial = FullScreen(draw, profile.interstitial);
    plan.appOpen = FullScreen(draw, profile.appOpen);
    plan.rewarded = draw.Chance(profile.rewardedWatchShare)
                        ? AdHabit{"watch", 0}
                        : AdHabit{"leave", Tenth(draw.In(profile.rewardedLeaveSeconds))};
    // Without a tap the habit stays empty, which leaves the sandbox file's own user for banners in
    // place.
    plan.banner =
        draw.Chance(profile.bannerTapShare) ? AdHabit{"tap", Tenth(draw.In({5, 60}))} : AdHabit{};
    const bool buysAdsFree = draw.Chance(profile.removeAdsShare);

    // Drawn even when hours replaces it, so that the number of launches and their weights stay the
    // same for a seed either way.
    const double minutes = draw.In(profile.sessionMinutes);
    plan.seconds = Tenth(hours ? *hours * 3600 : minutes * 60);
    plan.adsFreeAfterFirst = buysAdsFree;
    const int launches = draw.Whole(profile.launches);
    // Each launch's share of the time: drawn weights, so launches differ in length.
    std::vector<double> weights;
    double total = 0;
    // Weights run from 0.5 up to 1.5, so before rounding no launch is three times as long as
    // another.
    for (int i = 0; i < launches; ++i) total += weights.emplace_back(0.5 + draw.Unit());
    double left = plan.seconds;
    for (int i = 0; i < launches; ++i) {
        // The last launch takes what is left, which absorbs the rounding of the others. With 600
        // seconds and weights 0.5 and 1, the first gets 200 and the last 400.
        const double seconds =
            i + 1 == launches ? left : std::max(0.1, Tenth(plan.seconds * weights[i] / total));
        left = std::max(0.0, left - seconds);
        plan.launches.push_back(DrawLaunch(profile, plan, i, seconds));
    }
    return plan;
}

}  // namespace simulate
