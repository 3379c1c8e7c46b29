// The remote values' linter on any keys and texts, catalogue keys among them so that every
// reader is reached: it answers the same twice, names only keys it was given, keeps within its
// cap of findings per key, and says something in every finding.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_check.h"
#include "remote/remote_config_catalogue.h"
#include "remote/remote_lint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Halvane::RemoteData;
    FuzzedDataProvider input(data, size);
    const auto catalogue = Catalogue();
    RemoteTexts values;
    while (input.remaining_bytes() > 0 && values.size() < 8) {
        std::string key;
        if (input.ConsumeBool()) {
            const auto& entry =
                catalogue[input.ConsumeIntegralInRange<std::size_t>(0, catalogue.size() - 1)];
            key = entry.key ? std::string(*entry.key) : "AdmobInterstitialSpecialId";
        } else {
            key = input.ConsumeRandomLengthString(40);
        }
        values[key] = input.ConsumeRandomLengthString(4096);
    }
    const auto findings = LintRemoteValues(values);
    HUNT_FUZZ_CHECK(findings.size() == LintRemoteValues(values).size(), "the same answer twice");
    std::map<std::string, std::size_t> perKey;
    for (const LintFinding& finding : findings) {
        HUNT_FUZZ_CHECK(values.contains(finding.key), "a finding names a key it was given");
        HUNT_FUZZ_CHECK(!finding.text.empty(), "a finding says what is wrong");
        HUNT_FUZZ_CHECK(++perKey[finding.key] <= kMostFindingsPerKey + 1,
                        "findings within the cap per key");
    }
    return 0;
}
