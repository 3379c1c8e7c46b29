/*
 * Turns the text of a push value into an amount and a delay, and adds amounts to a stored integer
 * without wrapping round. Parsing stops at the first bad piece and hands back that error; the
 * adder touches the store and knows nothing of the text format.
 */
#include "backend/push_reward.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Halvane::Firebase {

engine::Result<PushReward> ParsePushReward(std::string_view key, std::string_view value) {
    const std::string named = "push data \"" + std::string(key) + "\"";
    const std::size_t split = value.find('_');
    const std::string_view amountText = value.substr(0, split);
    std::string_view delayText;
    if (split != std::string_view::npos) {
        delayText = value.substr(split + 1);
        // Cuts off a third piece: "50_10_x" leaves "10" here. With "50_" the delay text is empty
        // but still goes through the number check, unlike "50", which returns before it.
        delayText = delayText.substr(0, delayText.find('_'));
    }

    PushReward reward;
    const engine::Result<int> amount = engine::CheckNumber(
        engine::OutsideValue::NumberInText(amountText),
        engine::NumberRange<int>{0, std::numeric_limits<int>::max()}, named + ": the amount");
    if (!amount) return engine::Failure{amount.error()};
    reward.amount = *amount;
    if (split == std::string_view::npos) return reward;
    const engine::Result<float> delay = engine::CheckNumber(
        engine::OutsideValue::NumberInText(delayText),
        engine::NumberRange<float>{0.0f, kMaxRewardDelay}, named + ": the delay in seconds");
    if (!delay) return engine::Failure{delay.error()};
    reward.delay = *delay;
    return reward;
}

int AddSaturating(engine::PreferenceStore& store, const char* key, int amount) {
    constexpr long long kLargest = std::numeric_limits<int>::max();
    constexpr long long kSmallest = std::numeric_limits<int>::min();
    // The sum is taken in 64 bits because int overflow is undefined. With 2147483647 stored and 5
    // added, sum is 2147483652, kept is 2147483647, and their difference triggers the warning.
    const long long sum = static_cast<long long>(store.GetInt(key, 0)) + amount;
    const int kept = static_cast<int>(std::clamp(sum, kSmallest, kLargest));
    if (sum != kept) {
        engine::LogWarning(std::string("FirebaseMessaging: \"") + key + "\" would reach " +
                           std::to_string(sum) + ", beyond what it holds; it stays at " +
                           std::to_string(kept));
    }
    store.SetInt(key, kept);
    return kept;
}

}  // namespace Halvane::Firebase
