/*
 * Walks a map of key and text pairs and turns doubtful values into a list of findings.
 * LintRemoteValues finds the catalogue entry for a key, converts the text to the entry's type and
 * hands what converted to ValueChecks, which picks a check by parameter name; a key with no entry
 * goes to UnknownKey instead. The checks share the KeyFindings object they are given, which
 * appends to the one result vector and limits how many lines a key may add. Conversion has to come
 * first, because the checks take the typed value out of the variant without testing it again.
 */
#include "remote/remote_lint.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <variant>

#include "ads/frequent_interstitial.h"
#include "ads/interstitial_gap.h"
#include "ads/networks/ads_utilties.h"
#include "ads/remote_seconds.h"
#include "platform/engine.h"
#include "promo/cross_promo_descriptor.h"
#include "remote/firebase_remote_adapter.h"
#include "remote/remote_config_catalogue.h"
#include "world/memory_thresholds.h"

namespace Halvane::RemoteData {

namespace {

using Name = RemoteConfigParameterName;
using Type = RemoteConfigParameterType;

constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;
// A quoted value is cut to this many bytes, so that a line stays readable.
constexpr std::size_t kQuotedBytes = 60;

// The cut applies to the text inside the quotes, so the closing quote survives however long the
// value is.
std::string Quoted(std::string_view text) {
    return "\"" + engine::OneLine(text, kQuotedBytes) + "\"";
}

// Folds only ASCII letters and leaves other bytes as they are, so the result does not depend on
// the locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string Seconds(double seconds) {
    return ValueText(RemoteConfigValue{seconds}) + " s";
}

// Indexes by the enum's number, which needs the catalogue to hold one entry per name in the enum's
// order. An entry out of place would put another parameter's key and default into the messages.
const CatalogueEntry& EntryOf(Name name) {
    return Catalogue()[static_cast<std::size_t>(name)];
}

std::string DefaultOf(const CatalogueEntry& entry) {
    return entry.defaultValue ? Quoted(ValueText(*entry.defaultValue)) : "none";
}

// The findings of one key, counted against the cap.
class KeyFindings {
  public:
    // Keeps a reference to the vector, which must outlive this object because the destructor may
    // still append to it.
    KeyFindings(std::string key, std::vector<LintFinding>& into)
        : key_(std::move(key)), into_(into) {}
    // A copy would carry its own count, and its destructor could add the closing line a second
    // time.
    KeyFindings(const KeyFindings&) = delete;
    KeyFindings& operator=(const KeyFindings&) = delete;
    // The total is known only when the key is done, so the summary is written on leaving scope.
    // With 25 findings, 20 are listed and one more line says that 5 are not; with exactly 20 there
    // is no summary.
    ~KeyFindings() {
        if (count_ > kMostFindingsPerKey) {
            into_.push_back({key_, LintSeverity::Warning,
                             std::to_string(count_ - kMostFindingsPerKey) +
                                 " more findings like these are not listed"});
        }
    }

    void Error(std::string text) { Add(LintSeverity::Error, std::move(text)); }
    void Warning(std::string text) { Add(LintSeverity::Warning, std::move(text)); }

  private:
    void Add(LintSeverity severity, std::string text) {
        // Counts a finding even when it is dropped, since the destructor works out the remainder
        // from the full count.
        if (++count_ <= kMostFindingsPerKey) into_.push_back({key_, severity, std::move(text)});
    }

    std::string key_;
    std::vector<LintFinding>& into_;
    std::size_t count_ = 0;
};

// A key the catalogue does not have: a slip of the case or of a parameter's name for its key is
// an error, as the game then never reads what was meant; anything else is only unread.
void UnknownKey(const std::string& key, KeyFindings& findings) {
    // The caller has already ruled out an exact key match, so a match in lower case means that
    // only the case differs.
    const std::string lower = Lower(key);
    for (const CatalogueEntry& entry : Catalogue()) {
        if (entry.key && Lower(*entry.key) == lower) {
            findings.Error(
                "not a key of the catalogue; keys are compared byte for byte: did you "
                "mean \"" +
                std::string(*entry.key) + "\"?");
            return;
        }
        // The parameter's name is tried too, again ignoring case, because it can differ from the
        // key the game looks up. The first entry to match by key or name ends the search with one
        // finding.
        if (Lower(NameText(entry.name)) != lower) continue;
        if (entry.key) {
            findings.Error("\"" + std::string(NameText(entry.name)) +
                           "\" is the parameter's name; the game reads it under the key \"" +
                           std::string(*entry.key) + "\"");
        } else {
            findings.Warning("the game never reads " + std::string(NameText(entry.name)) +
                             " remotely: it has no key");
        }
        return;
    }
    findings.Warning("not a key of the catalogue; the game does not read it");
}

// Matches byte for byte and passes over entries without a key. A null result sends the caller to
// UnknownKey.
const CatalogueEntry* EntryWithKey(std::string_view key) {
    for (const CatalogueEntry& entry : Catalogue()) {
        if (entry.key && *entry.key == key) return &entry;
    }
    return nullptr;
}

// The text a parameter would be read from: the values' own, or its default.
std::string TextOf(const RemoteTexts& values, Name name) {
    // The entry's key is dereferenced below, so the name must be one that has a key. A key present
    // with empty text gives that empty text; the default stands in only when the key is absent.
    const CatalogueEntry& entry = EntryOf(name);
    const auto found = values.find(std::string(*entry.key));
    if (found != values.end()) return found->second;
    return entry.defaultValue ? ValueText(*entry.defaultValue) : "";
}

// The ads controller's gates (RewardAdsTime, AdsFailCheckTime): refused past its limit, and a
// gate of no time or more than a day is hardly what was meant.
void GateSeconds(Name name, double seconds, bool zeroIsEveryFrame, KeyFindings& findings) {
    // The reader's own limit comes first: a refused value gets the error alone, and the warnings
    // below are for values the controller would take.
    const auto checked = Ads::CheckRemoteSeconds(seconds, NameText(name));
    if (!checked) {
        findings.Error(checked.error() + "; the ads controller keeps its value");
        return;
    }
    // Zero is reported only where the caller says it means a check on every frame, and exactly
    // 86400 s still passes.
    if (seconds < 0) {
        findings.Warning(Seconds(seconds) + " is negative: counts as no gap at all");
    } else if (seconds == 0 && zeroIsEveryFrame) {
        findings.Warning("0 s: checked every frame");
    } else if (seconds > kDay) {
        findings.Warning(Seconds(seconds) + " is more than a day: never again within a session");
    }
}

void InterstitialGaps(const std::string& text, KeyFindings& findings) {
    // The threshold against the impressions picks the piece: at or above them the first one.
    const Ads::InterstitialGap early = Ads::ChooseInterstitialGap(text, 1, 0);
    // The same text is read twice with the numbers swapped to get both pieces: 1 against 0 gives
    // the first, 0 against 1 the second.
    const Ads::InterstitialGap late = Ads::ChooseInterstitialGap(text, 0, 1);
    // No seconds and no error text means that the text did not split into two numbers at all. It
    // is reported once here, as the loop below would otherwise report a gap with an empty reason.
    if (!early.seconds && early.error.empty()) {
        findings.Error(
            Quoted(text) + " is not two whole numbers of seconds \"early,late\" (default " +
            DefaultOf(EntryOf(Name::InterstitialAdTimes)) + "); the ads controller keeps its gap");
        return;
    }
    const std::pair<const char*, const Ads::InterstitialGap*> pieces[] = {
        {"the first gap", &early}, {"the second gap", &late}};
    // The gaps are judged apart, so one can be refused while the other is accepted. For "30,7200"
    // the first passes and the second gets a warning, as 7200 is over 3600.
    for (const auto& [which, gap] : pieces) {
        if (!gap->seconds) {
            findings.Error(std::string(which) + ": " + gap->error +
                           "; the ads controller keeps its gap");
        } else if (*gap->seconds < 0) {
            findings.Warning(std::string(which) + " is negative: no gap between interstitials");
        } else if (*gap->seconds == 0) {
            findings.Warning(std::string(which) +
                             " is 0 s: an interstitial whenever one is asked for");
        } else if (*gap->seconds > kHour) {
            findings.Warning(std::string(which) + " is " + Seconds(*gap->seconds) +
                             ", more than an hour between interstitials");
        }
    }
}

void SpecialLocations(const std::string& text, KeyFindings& findings) {
    if (text.empty()) return;  // no placement loads the special unit
    // One more piece than there are commas, so empty pieces count too: "3,,5" has three.
    const std::size_t pieces =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    const std::size_t read = Ads::ParseSpecialLocations(text).size();
    // A result shorter than expected locates the bad piece. For "3,x,5", with a limit of at least
    // three, three are expected, one is read and placement 2 is named. Taking the smaller count
    // keeps good pieces beyond the limit from being reported as bad.
    if (read < std::min(pieces, Ads::kMaxSpecialLocations)) {
        findings.Error("placement " + std::to_string(read + 1) +
                       " is not a whole number: it and those after it are ignored");
    }
    // Separate from the check above: a list can be too long and also broken early, and then gets
    // both findings.
    if (pieces > Ads::kMaxSpecialLocations) {
        findings.Warning("more than " + std::to_string(Ads::kMaxSpecialLocations) +
                         " placements: the rest are ignored");
    }
}

void MemoryThresholds(const std::string& text, KeyFindings& findings) {
    Quality::MemoryThresholds thresholds;
    // Applies the text to a local object, so nothing the game uses is changed. The returned lines
    // are the refusals, and the object is left with the resulting thresholds.
    const std::vector<std::string> refused = Quality::ApplyMemoryThresholds(text, thresholds);
    for (std::string_view line : refused) {
        // The advisor's log lines, without the log's prefix.
        if (line.starts_with("aaa ")) line.remove_prefix(4);
        findings.Error(std::string(line));
    }
    // The limits are compared only when nothing was refused, since the object could otherwise mix
    // given values with its starting ones. Equal limits pass, and one pair out of order is enough
    // for the warning.
    if (refused.empty() && (thresholds.criticalHeap > thresholds.nearCriticalHeap ||
                            thresholds.criticalRamMB > thresholds.nearCriticalRamMB)) {
        findings.Warning(
            "a critical threshold is above its approaching-the-limit one: memory "
            "turns critical before it approaches the limit");
    }
}

// A country list as the tiers match it: each piece exactly as written against the device's
// lower-case two-letter code (ISO 3166-1 alpha-2), so a piece of another shape matches nothing.
void CountryList(const std::string& text, const std::string& otherList, bool isTier1,
                 KeyFindings& findings) {
    if (text.empty()) return;  // no country in this tier
    // Holds views into text, which outlives the set, so no piece is copied.
    std::set<std::string_view> seen;
    std::size_t number = 0;
    // The bound includes the text's size so that a trailing comma yields a last empty piece. For
    // "us," the first pass takes "us" and sets start to 3, the second finds an empty piece at 3
    // and sets start to 4, which ends the loop.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        // With no further comma, find returns npos, which the minimum turns into the end of the
        // text, so the last piece is cut like the others.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view piece = std::string_view(text).substr(start, comma - start);
        start = comma + 1;
        const std::string where = "country " + std::to_string(number + 1) + " ";
        // A device of that country finds it in this list exactly when the piece is a code.
        const bool isCode = Ads::AdsUtilties::CountryGroupOf(piece, text, "") == 1;
        if (piece.empty()) {
            findings.Warning(where + "is empty");
        } else if (!isCode) {
            // The lower-case form is tested as a list of its own to see whether case is the sole
            // problem. "US" becomes "us", which is a code, so the message can offer it; a piece
            // such as "usa" gets no suggestion.
            const std::string lower = Lower(piece);
            const bool caseOnly = Ads::AdsUtilties::CountryGroupOf(lower, lower, "") == 1;
            findings.Error(where + Quoted(piece) +
                           " is not a two-letter country code in lower case: no device matches it" +
                           (caseOnly ? "; write \"" + lower + "\"" : std::string()));
        } else if (!seen.insert(piece).second) {
            // A repeat stops here, so a code that is also in the other list gets that warning
            // once, at its first appearance.
            findings.Warning(where + Quoted(piece) + " is listed twice");
        } else if (Ads::AdsUtilties::doesHaveCountrie(piece, otherList)) {
            // The other list may be the catalogue's default, as TextOf supplies it when the values
            // lack that key. When both lists are given, the overlap is reported under both keys.
            findings.Warning(where + Quoted(piece) +
                             (isTier1 ? " is in T2Countries too: it gets tier 2"
                                      : " is in T1Countries too: tier 2 wins"));
        }
    }
}

// The checks of a value that converted to its parameter's type.
void ValueChecks(const CatalogueEntry& entry, const std::string& text,
                 const RemoteConfigValue& value, const RemoteTexts& values, KeyFindings& findings) {
    // Looks at the raw text, because the converted number no longer shows that a comma was used.
    if (entry.type == Type::Double && text.find(',') != std::string::npos) {
        findings.Warning("the comma reads as a decimal point: " + ValueText(value));
    }
    // The std::get calls below rely on the catalogue's type for each name: a parameter whose type
    // is changed there needs its case changed too, or std::get throws.
    switch (entry.name) {
        case Name::RewardAdsTime:
            GateSeconds(entry.name, std::get<double>(value), false, findings);
            break;
        case Name::AdsFailCheckTime:
            GateSeconds(entry.name, std::get<double>(value), true, findings);
            break;
        case Name::InterstitialAdTimes:
            InterstitialGaps(text, findings);
            break;
        case Name::DecInterstImpAfter:
            // The threshold is compared with the impressions, and a negative one is below even a
            // count of zero. Zero itself gets no warning.
            if (std::get<std::int64_t>(value) < 0) {
                findings.Warning(
                    "negative: the second gap of IntAdTimes from the first "
                    "impression on");
            }
            break;
        case Name::AdmobInterstitialSpecialLoc:
            SpecialLocations(text, findings);
            break;
        case Name::delayToShowFreq: {
            const double delay = std::get<double>(value);
            // The frequent interstitial's own rule: a rhythm of no time would start a countdown,
            // and an ad, every frame.
            if (!(delay > 0)) {
                // The condition is written as a negation so that a NaN, which fails every
                // comparison, lands here as well.
                findings.Error(Seconds(delay) +
                               " is not a positive number of seconds: the "
                               "frequent interstitial keeps its own");
            } else if (delay > kDay) {
                findings.Warning(Seconds(delay) + " is more than a day: never within a session");
            }
            break;
        }
        case Name::countDownTimeFreq: {
            const double countDown = std::get<double>(value);
            // Both ends are accepted, and the negated form sends a NaN to the error too.
            if (!(countDown >= 0 && countDown <= Ads::FrequentInterstitial::kLongestCountDown)) {
                findings.Error(Seconds(countDown) + " is not from 0 to " +
                               Seconds(Ads::FrequentInterstitial::kLongestCountDown) +
                               ": the frequent interstitial keeps its own countdown");
            }
            break;
        }
        case Name::incFreqTime: {
            const std::int64_t at = std::get<std::int64_t>(value);
            // The frequent interstitial compares its count with it as a 16-bit number.
            if (at < std::numeric_limits<std::int16_t>::min() ||
                at > std::numeric_limits<std::int16_t>::max()) {
                // The cast shows the number the game would see: 40000 wraps to 40000 - 65536 =
                // -25536.
                findings.Warning("outside -32768 to 32767: read cut to 16 bits, as " +
                                 std::to_string(static_cast<std::int16_t>(at)));
            }
            break;
        }
        case Name::MemAdvisorMB:
            MemoryThresholds(text, findings);
            break;
        case Name::T1Countries:
            CountryList(text, TextOf(values, Name::T2Countries), true, findings);
            break;
        case Name::T2Countries:
            CountryList(text, TextOf(values, Name::T1Countries), false, findings);
            break;
        case Name::CrossPromoURL:
            // Empty text counts as no address set and is not reported.
            if (!text.empty() && !engine::IsWebAddress(text)) {
                findings.Error(Quoted(text) +
                               " is not an http or https address: the cross "
                               "promotion's download refuses it");
            }
            break;
        case Name::CrossPromoJSON:
            if (!text.empty()) {
                // Used when no CrossPromoURL is set; the app's own id only drops an app.
                const auto descriptor = Quorvex::SelfCrossPromo::ParseDescriptor(text, "");
                if (!descriptor) {
                    findings.Error("not a cross-promotion descriptor (" + descriptor.error() +
                                   "): the promotion keeps the one it has");
                }
            }
            break;
        // Other parameters need no more than a successful conversion.
        default:
            break;
    }
}

}  // namespace

std::string_view SeverityText(LintSeverity severity) {
    return severity == LintSeverity::Error ? "error" : "warning";
}

std::vector<LintFinding> LintRemoteValues(const RemoteTexts& values) {
    std::vector<LintFinding> found;
    for (const auto& [key, text] : values) {
        // Built anew in each pass, so its destructor places the summary line directly after this
        // key's findings, also when the pass ends in continue.
        KeyFindings findings(key, found);
        const CatalogueEntry* entry = EntryWithKey(key);
        if (!entry) {
            UnknownKey(key, findings);
            continue;
        }
        // The text is marked as a remote value so that the adapter converts it as one that came
        // from the service.
        const auto value = Adapters::FirebaseRemoteAdapter::ConvertServiceValue(
            {text, backend_sdk::ValueSource::RemoteValue}, entry->type);
        if (!value) {
            findings.Error("not a " + std::string(TypeText(entry->type)) + ": " + value.error() +
                           "; the game keeps its value (default " + DefaultOf(*entry) + ")");
            continue;
        }
        // The whole map goes along because a country list is checked against the other tier's
        // list.
        ValueChecks(*entry, text, *value, values, findings);
    }
    return found;
}

}  // namespace Halvane::RemoteData
