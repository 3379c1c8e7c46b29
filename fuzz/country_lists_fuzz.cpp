// The country tier on any remote lists and any device code: the tier is 0, 1 or 2; it is not 0
// only for a two-letter lower-case code that is one of the pieces, exactly, of the list that
// gives it (2 wins over 1); and a piece of a list always finds itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/networks/ads_utilties.h"
#include "fuzz_check.h"

namespace {

using Halvane::Ads::AdsUtilties;

// The list's pieces, as a plain loop finds them.
bool HasPiece(const std::string& list, const std::string& code) {
    std::string piece;
    for (char c : list) {
        if (c == ',') {
            if (piece == code) return true;
            piece.clear();
        } else {
            piece += c;
        }
    }
    return piece == code;
}

bool IsTwoLowerLetters(const std::string& code) {
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string code = input.ConsumeRandomLengthString(4);
    const std::string t1 = input.ConsumeRandomLengthString(200);
    const std::string t2 = input.ConsumeRemainingBytesAsString();

    const std::int32_t tier = AdsUtilties::CountryGroupOf(code, t1, t2);
    HUNT_FUZZ_CHECK(tier >= 0 && tier <= 2, "the tier is 0, 1 or 2");
    const bool valid = IsTwoLowerLetters(code);
    const std::int32_t expected = !valid ? 0 : HasPiece(t2, code) ? 2 : HasPiece(t1, code) ? 1 : 0;
    HUNT_FUZZ_CHECK(tier == expected, "the tier follows the pieces of the lists exactly");
    HUNT_FUZZ_CHECK(AdsUtilties::doesHaveCountrie(code, t1) == HasPiece(t1, code),
                    "a code is found exactly when it is a piece of the list");
    return 0;
}
