// A push message as the local backend reads it (an inbox file, a --push file, a script step) and
// its rewards as the game reads them, on any bytes: a message either reads, with an identity and
// text data, or is refused with one printable line; every reward the data carries is either an
// amount from 0 to 2147483647 with a finite delay from 0 to a day, or refused with a line naming
// its key.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "backend/push_reward.h"
#include "fuzz_check.h"
#include "sdk/backend/message_file.h"

namespace {

void CheckOneLine(const std::string& text) {
    HUNT_FUZZ_CHECK(!text.empty() && text.size() <= 1000, "a refusal says why, briefly");
    for (const char c : text) {
        HUNT_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                        "a refusal is one printable line");
    }
}

void CheckReward(std::string_view key, std::string_view value) {
    const auto reward = Halvane::Firebase::ParsePushReward(key, value);
    if (!reward) {
        CheckOneLine(reward.error());
        HUNT_FUZZ_CHECK(reward.error().starts_with("push data \"" + std::string(key) + "\": "),
                        "a refusal names its key");
        return;
    }
    HUNT_FUZZ_CHECK(reward->amount >= 0, "an amount is never negative");
    HUNT_FUZZ_CHECK(std::isfinite(reward->delay) && reward->delay >= 0 &&
                        reward->delay <= Halvane::Firebase::kMaxRewardDelay,
                    "a delay is finite and within a day");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The bytes as a value of "money" themselves, whether or not they make a message.
    CheckReward("money", text.substr(0, 256));

    const auto incoming = local_backend::ReadMessage(text);
    if (!incoming) {
        CheckOneLine(incoming.error());
        HUNT_FUZZ_CHECK(incoming.error().starts_with("not a message: "), "a refusal says so");
        return 0;
    }
    HUNT_FUZZ_CHECK(size <= local_backend::kMaxMessageBytes, "a message is within its cap");
    const bool byId = incoming->key == "id:" + incoming->message.messageId;
    const bool byData = incoming->key.starts_with("data:") && incoming->key.size() == 21 &&
                        incoming->message.messageId == "local-" + incoming->key.substr(5);
    HUNT_FUZZ_CHECK(byId || byData, "a message is known by its id or its data");
    // Reading it again gives the same message: its identity does not depend on the reading.
    const auto again = local_backend::ReadMessage(text);
    HUNT_FUZZ_CHECK(again && again->key == incoming->key && again->message == incoming->message,
                    "a message reads the same every time");
    for (const char* key : {"money", "gems"}) {
        if (const auto value = incoming->message.data.find(key);
            value != incoming->message.data.end()) {
            CheckReward(key, value->second);
        }
    }
    return 0;
}
