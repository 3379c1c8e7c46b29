#pragma once
// Checks the values a remote-configuration server would hand the game against the catalogue,
// before they ship: keys the game does not read, values that do not convert to their parameter's
// type (the record would keep its value), values the game's readers refuse or read otherwise
// than meant, and pacing values out of any sensible range. Every check reads the value as the
// game does, through the same code: the backend adapter's conversion, the ads controller's gate
// seconds, the interstitial gap and placement readers, the memory advisor's thresholds and the
// country tiers' list matching.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Halvane::RemoteData {

enum class LintSeverity {
    Warning,  // the game takes the value, but it is likely not what was meant
    Error,    // the game refuses the value, or never reads it where it was meant to be read
};

std::string_view SeverityText(LintSeverity severity);  // "warning", "error"

struct LintFinding {
    std::string key;  // as the values name it
    LintSeverity severity = LintSeverity::Error;
    std::string text;
};

// A key's findings beyond this many are counted in one last warning: a country list of thousands
// of bad pieces needs a few examples, not thousands of lines.
inline constexpr std::size_t kMostFindingsPerKey = 20;

// Key to text, as the remote-configuration service stores every value.
using RemoteTexts = std::map<std::string, std::string>;

// The findings for `values`, key by key in the map's order, a key's own in the order checked.
std::vector<LintFinding> LintRemoteValues(const RemoteTexts& values);

}  // namespace Halvane::RemoteData
