#pragma once
// The reward a push message's "money" or "gems" value carries, and the earnings tally it goes to.
//
// Value format: the text split at every "_"; the first piece is the amount, a whole number from 0
// to 2147483647; the second, if present, the delay in seconds of game time, from 0 to
// kMaxRewardDelay (a fraction allowed, "." as the decimal point, as the device's invariant number
// format writes it); further pieces are ignored. "50_10" is 50 after 10 seconds, "100" is 100 at
// once. Anything else is refused with one line naming the key and what was wrong: an amount that
// is negative, a fraction or beyond 32 bits could not be added soundly, and a delay that is
// negative, NaN, infinite or longer than a day would never come due or come due at once for
// nothing.

#include <string_view>

#include "platform/engine.h"

namespace Halvane::Firebase {

// The earnings tally: a 32-bit integer preference, 0 when missing. Only push rewards write it.
inline constexpr const char* kEarningKey = "Earning";
// Rewards started and not yet added: their sum, added to "Earning" at the next start when the game
// ended before their delay had passed, so that a reward is never lost with its routine.
inline constexpr const char* kEarningPendingKey = "EarningPending";
// A day of game time.
inline constexpr float kMaxRewardDelay = 86400.0f;

struct PushReward {
    int amount = 0;
    float delay = 0;  // seconds of game time
};

// `key` names the value in a refusal ("money").
engine::Result<PushReward> ParsePushReward(std::string_view key, std::string_view value);

// Adds `amount` to the integer preference `key` of `store`, keeping it within 32 bits: a sum
// beyond the largest stays at the largest (logged), since a tally at its ceiling is the nearest it
// can come to what was earned; below the smallest, at the smallest. Returns the new value.
int AddSaturating(engine::PreferenceStore& store, const char* key, int amount);

}  // namespace Halvane::Firebase
