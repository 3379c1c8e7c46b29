/*
 * Turns the text of a sweep into a remote key with its list of values, and several sweeps into the
 * full list of value combinations. ParseSweep resolves the key through the catalogue and checks
 * the values; Variants then multiplies the parsed sweeps out. Both return a Failure with a message
 * for the user instead of a partial result. Because ParseSweep stores the catalogue's own key,
 * Variants notices a key swept twice even when it was given once by key and once by parameter
 * name.
 */
#include "app/simulate/sweep.h"

#include <set>

#include "engine/outside_number.h"
#include "remote/remote_config_catalogue.h"
#include "remote/remote_config_parameter.h"

namespace simulate {

namespace {

// The catalogue's remote key for a key or a parameter's name; none for neither.
std::optional<std::string> RemoteKey(std::string_view key) {
    // Entries without a remote key are skipped, so their names are not accepted either. The first
    // match in catalogue order wins.
    for (const auto& entry : Halvane::RemoteData::Catalogue()) {
        if (!entry.key) continue;
        if (*entry.key == key || Halvane::RemoteData::NameText(entry.name) == key) {
            return std::string(*entry.key);
        }
    }
    return std::nullopt;
}

bool Printable(std::string_view text) {
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

engine::Result<Sweep> ParseSweep(std::string_view text) {
    // Splits at the first '=', so a value may itself contain one.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return engine::Failure{"a sweep is KEY=V1|V2|..., not " + engine::QuoteOutsideText(text)};
    }
    const auto key = RemoteKey(text.substr(0, equals));
    if (!key) {
        return engine::Failure{engine::QuoteOutsideText(text.substr(0, equals)) +
                               " is no remote key or parameter of the catalogue"};
    }
    Sweep sweep{*key, {}};
    std::string_view values = text.substr(equals + 1);
    std::set<std::string_view> seen;
    for (;;) {
        const std::size_t bar = values.find('|');
        // At the last value `bar` is npos and substr takes the rest. "10,45|30,90" gives "10,45",
        // then "30,90"; nothing after the '=' gives one empty value, so a parsed sweep has at
        // least one.
        const std::string_view value = values.substr(0, bar);
        if (value.size() > kMaxSweepValueBytes || !Printable(value)) {
            return engine::Failure{"a value of the sweep of " + *key + " is longer than " +
                                   std::to_string(kMaxSweepValueBytes) +
                                   " bytes or holds control characters"};
        }
        // `seen` holds views into `text`, which stays alive for the whole call.
        if (!seen.insert(value).second) {
            return engine::Failure{"the sweep of " + *key + " names " +
                                   engine::QuoteOutsideText(value) + " twice"};
        }
        sweep.values.emplace_back(value);
        if (sweep.values.size() > kMaxSweepValues) {
            return engine::Failure{"a sweep takes at most " + std::to_string(kMaxSweepValues) +
                                   " values"};
        }
        if (bar == std::string_view::npos) break;
        values.remove_prefix(bar + 1);
    }
    return sweep;
}

engine::Result<std::vector<RemoteVariant>> Variants(const std::vector<Sweep>& sweeps) {
    // One variant with no values is the seed of the product, and it is the result when there are
    // no sweeps.
    std::vector<RemoteVariant> variants = {{"base", {}}};
    std::set<std::string> keys;
    for (const Sweep& sweep : sweeps) {
        if (!keys.insert(sweep.key).second) {
            return engine::Failure{"the remote key " + sweep.key + " is swept twice"};
        }
        // Checked before the product is built, so an oversized one is never allocated. Two sweeps
        // of 16 values make exactly 256 and pass.
        if (variants.size() * sweep.values.size() > kMaxVariants) {
            return engine::Failure{"the sweeps make more than " + std::to_string(kMaxVariants) +
                                   " combinations"};
        }
        std::vector<RemoteVariant> next;
        for (const RemoteVariant& variant : variants) {
            // The new sweep is the inner loop, so it changes fastest: A=1|2 and B=x|y give "A=1
            // B=x", "A=1 B=y", "A=2 B=x", "A=2 B=y".
            for (const std::string& value : sweep.values) {
                RemoteVariant combined = variant;
                combined.values[sweep.key] = value;
                const std::string piece = sweep.key + "=" + value;
                combined.name = combined.name == "base" ? piece : combined.name + " " + piece;
                next.push_back(std::move(combined));
            }
        }
        variants = std::move(next);
    }
    return variants;
}

}  // namespace simulate
