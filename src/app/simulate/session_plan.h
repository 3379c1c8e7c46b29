#pragma once
// One simulated session, drawn from its seed alone: the device it plays on, how long it lasts,
// its launches of the app (each with its share of the time, the levels the player finishes
// before quitting, and when he leaves the app and for how long), how the player treats each ad
// format, and whether he buys "remove ads" after his first launch. The seed of session `index`
// comes from the run's base seed and the index only, so a session is the same whichever shard or
// worker plays it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate/device_mix.h"
#include "app/simulate/player_profile.h"

namespace simulate {

struct Pause {
    double after = 0;    // seconds of the launch before the player leaves
    double seconds = 0;  // how long he stays away
};

struct LaunchPlan {
    double seconds = 0;  // the most this launch plays, on its clock
    int levels = 1;      // finished levels after which the player quits
    std::uint32_t seed = 0;
    std::vector<Pause> pauses;  // in order, each after the end of the one before
    bool adsFree = false;       // "RemoveAds" is bought before this launch starts
    // The pauses as script steps: "wait 120.5; pause 30; wait 10; pause 8".
    std::string Script() const;
};

// What the simulated user does with each format's ads, as the sandbox's `user` takes it.
struct AdHabit {
    std::string action;  // "close", "watch", "leave", "tap", or empty: the sandbox's own
    double afterSeconds = 0;
};

struct SessionPlan {
    int index = 0;
    std::uint64_t seed = 0;
    double seconds = 0;  // the session's whole length, the launches' sum
    std::string country;
    std::string memory;  // the memory profile's name
    std::string device;  // the device profile's text
    AdHabit interstitial, appOpen, rewarded, banner;
    bool adsFreeAfterFirst = false;  // the player buys "remove ads" after his first launch
    // The launches drawn at first, which share the session's time. A launch that ends early (the
    // player quit after his levels) leaves its time to the next, and the player comes back
    // for more launches while the session has time left (session_run.h).
    std::vector<LaunchPlan> launches;
};

// Launch `launch` (from 0) of a session, `seconds` long, drawn from the session's seed and the
// launch's number alone.
LaunchPlan DrawLaunch(const PlayerProfile& profile, const SessionPlan& plan, int launch,
                      double seconds);

std::uint64_t SessionSeed(std::uint64_t baseSeed, int index);

// `hours`, when set, replaces the profile's session length.
SessionPlan PlanSession(const PlayerProfile& profile, const DeviceMix& devices,
                        std::uint64_t baseSeed, int index, std::optional<double> hours);

}  // namespace simulate
