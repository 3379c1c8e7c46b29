/*
 * Turns the sessions of a run into a JSON report and a printed table, and reads the JSON back.
 * ReportJson and ReportTable both take their statistics from Spreads, so the two agree.
 * ParseReport restores the sessions but passes over "summary", which can be worked out again from
 * the figures. It reads through a Reader that keeps a fault and lets later reads return empty
 * values, so the fault is looked at once, at the end. A member changed in the writer must be
 * changed in the parser too.
 */
#include "app/simulate/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

namespace simulate {

namespace {

using nlohmann::json;

// Nearest rank over sorted values.
double Percentile(const std::vector<double>& sorted, double fraction) {
    // With 10 values, 0.5 gives rank 5 (index 4), 0.95 gives 9.5 rounded up to rank 10 (index 9),
    // and 0.05 gives 0.5 rounded up to rank 1 (index 0). The list must not be empty, as the last
    // step takes 1 from the rank.
    const auto rank = static_cast<std::size_t>(
        std::max(1.0, std::ceil(fraction * static_cast<double>(sorted.size()))));
    return sorted[std::min(rank, sorted.size()) - 1];
}

json SpreadJson(const Spread& s) {
    return {{"sessions", s.sessions}, {"mean", s.mean}, {"min", s.min}, {"p5", s.p5},
            {"p50", s.p50},           {"p95", s.p95},   {"max", s.max}};
}

std::string Cell(const Spread& s) {
    char text[96];
    const auto shown = [](double v) {
        char out[32];
        // Whole numbers and those from 100 up are shown without decimals, the rest with three
        // significant digits: 3 stays "3", 12.345 becomes "12.3" and 1234.6 becomes "1235".
        std::snprintf(out, sizeof out, std::fabs(v) >= 100 || v == std::floor(v) ? "%.0f" : "%.3g",
                      v);
        return std::string(out);
    };
    std::snprintf(text, sizeof text, "%s (%s - %s)", shown(s.p50).c_str(), shown(s.p5).c_str(),
                  shown(s.p95).c_str());
    return text;
}

// Reading back: each member checked, the first fault a failure naming it.
struct Reader {
    std::string name;
    // Once set, Member returns null for everything after it, so the callers need not test after
    // each read.
    std::optional<std::string> fault;

    // Takes the type test as a pointer to a member function of json, so one lookup serves every
    // type. The pointer returned refers into `object` and lives no longer than it does. A value
    // that is not an object fails like a missing member.
    const json* Member(const json& object, const char* key, bool (json::*is)() const noexcept) {
        if (fault) return nullptr;
        const auto found = object.is_object() ? object.find(key) : object.end();
        if (found == object.end() || !((*found).*is)()) {
            fault = name + ": \"" + key + "\" is missing or of the wrong type";
            return nullptr;
        }
        return &*found;
    }
    double Number(const json& object, const char* key) {
        const json* value = Member(object, key, &json::is_number);
        return value ? value->get<double>() : 0;
    }
    int Whole(const json& object, const char* key) {
        const json* value = Member(object, key, &json::is_number_integer);
        if (!value) return 0;
        const auto whole = value->get<std::int64_t>();
        // The bounds make the cast to int below safe. An unsigned number too large for 64 signed
        // bits turns negative in the conversion above and is refused here as well.
        if (whole < 0 || whole > kMaxWhole) {
            fault = name + ": \"" + key + "\" is out of range";
            return 0;
        }
        return static_cast<int>(whole);
    }
    std::string Text(const json& object, const char* key) {
        const json* value = Member(object, key, &json::is_string);
        return value ? value->get<std::string>() : std::string();
    }
    std::uint64_t Seed(const json& object, const char* key) {
        const std::string text = Text(object, key);
        std::uint64_t seed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        // The whole text must be digits that fit 64 bits: "12x", "-1" and an empty text all fail.
        // After an earlier fault the text is empty, and testing `fault` first keeps that fault's
        // message from being replaced.
        if (!fault && (error != std::errc() || end != text.data() + text.size())) {
            fault = name + ": \"" + key + "\" is not a seed";
        }
        return seed;
    }
    static constexpr std::int64_t kMaxWhole = 1'000'000'000;
};

}  // namespace

// A session without a given figure is left out of that figure's spread and not counted as 0, so
// `sessions` can be smaller than the variant's number of sessions.
std::map<std::string, Spread> Spreads(const Variant& variant) {
    std::map<std::string, std::vector<double>> values;
    for (const auto& session : variant.sessions) {
        for (const auto& [name, value] : session.figures) values[name].push_back(value);
    }
    std::map<std::string, Spread> spreads;
    for (auto& [name, list] : values) {
        // Percentile needs the sorted order, and so do front and back as the minimum and maximum.
        // A list exists only once a value was added, so none is empty here.
        std::sort(list.begin(), list.end());
        Spread s;
        s.sessions = static_cast<int>(list.size());
        double sum = 0;
        for (double v : list) sum += v;
        s.mean = sum / static_cast<double>(list.size());
        s.min = list.front();
        s.max = list.back();
        s.p5 = Percentile(list, 0.05);
        s.p50 = Percentile(list, 0.5);
        s.p95 = Percentile(list, 0.95);
        spreads[name] = s;
    }
    return spreads;
}

std::string ReportJson(const Report& report) {
    // Made an array explicitly: a plain json is null, and an empty list would then be written as
    // null, which ParseReport refuses. The same goes for the lists below.
    json variants = json::array();
    for (const auto& variant : report.variants) {
        json sessions = json::array();
        for (const auto& session : variant.sessions) {
            json violations = json::array();
            for (const auto& v : session.violations) {
                violations.push_back({{"rule", v.rule},
                                      {"launch", v.launch},
                                      {"t", v.t},
                                      {"what", v.what},
                                      {"replay", v.replay}});
            }
            sessions.push_back({{"index", session.index},
                                // Seeds are 64 bits: as text, which every JSON reader keeps.
                                {"seed", std::to_string(session.seed)},
                                {"country", session.country},
                                {"memory", session.memory},
                                {"figures", session.figures},
                                {"violations", std::move(violations)}});
        }
        json spreads = json::object();
        for (const auto& [name, spread] : Spreads(variant)) spreads[name] = SpreadJson(spread);
        variants.push_back({{"name", variant.name},
                            {"remote", variant.remote},
                            {"summary", std::move(spreads)},
                            {"sessions", std::move(sessions)}});
    }
    json document = {{"report", "hunt simulate"},
                     {"version", kReportVersion},
                     {"seed", std::to_string(report.seed)},
                     {"sessions", report.sessions},
                     {"variants", std::move(variants)}};
    // Left out, not written as null, when the run had no hours set; ParseReport takes a member
    // that is present to be a number.
    if (report.hours) document["hours"] = *report.hours;
    // Names or texts with invalid UTF-8 are written with U+FFFD in place of the bad bytes, where
    // the default handler would throw and lose the report.
    return document.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

engine::Result<Report> ParseReport(std::string_view text, std::string_view name) {
    // Text that isn't JSON gives a discarded value and no exception. That is not an object either,
    // so the check of the header below turns it away.
    const json document = json::parse(text, nullptr, false);
    Reader read{std::string(name), std::nullopt};
    // Members of the wrong type fail here as they would missing; nothing is asked of them that
    // can throw.
    const auto member = [&](const char* key) {
        return document.is_object() && document.contains(key) ? document[key] : json();
    };
    // The type is tested before get is called, as get throws on a value that isn't a number.
    // Passing this check also proves that the document is an object, which the direct contains for
    // "hours" relies on.
    if (member("report") != json("hunt simulate") || !member("version").is_number_integer() ||
        member("version").get<long long>() != kReportVersion) {
        return engine::Failure{std::string(name) + " is not a report of hunt simulate, version " +
                               std::to_string(kReportVersion)};
    }
    Report report;
    report.seed = read.Seed(document, "seed");
    report.sessions = read.Whole(document, "sessions");
    if (document.contains("hours")) report.hours = read.Number(document, "hours");
    const json* variants = read.Member(document, "variants", &json::is_array);
    // After a fault the pointer is null and the loop runs over an empty array, so parsing runs out
    // quickly without a separate exit.
    for (const json& v : variants ? *variants : json::array()) {
        Variant variant;
        variant.name = read.Text(v, "name");
        if (const json* remote = read.Member(v, "remote", &json::is_object)) {
            for (const auto& [key, value] : remote->items()) {
                // The keys are free, so they can't be asked for by name through the Reader; each
                // value's type is tested here and the fault set directly. The figures below are
                // handled the same way.
                if (!value.is_string())
                    read.fault = std::string(name) + ": a bad remote value";
                else
                    variant.remote[key] = value.get<std::string>();
            }
        }
        const json* sessions = read.Member(v, "sessions", &json::is_array);
        for (const json& s : sessions ? *sessions : json::array()) {
            SessionSummary session;
            session.index = read.Whole(s, "index");
            session.seed = read.Seed(s, "seed");
            session.country = read.Text(s, "country");
            session.memory = read.Text(s, "memory");
            if (const json* figures = read.Member(s, "figures", &json::is_object)) {
                for (const auto& [key, value] : figures->items()) {
                    if (!value.is_number())
                        read.fault = std::string(name) + ": a bad figure";
                    else
                        session.figures[key] = value.get<double>();
                }
            }
            const json* violations = read.Member(s, "violations", &json::is_array);
            for (const json& x : violations ? *violations : json::array()) {
                session.violations.push_back({read.Text(x, "rule"), read.Whole(x, "launch"),
                                              read.Number(x, "t"), read.Text(x, "what"),
                                              read.Text(x, "replay")});
            }
            variant.sessions.push_back(std::move(session));
        }
        report.variants.push_back(std::move(variant));
    }
    // Up to here the report may hold zeros and empty texts in place of bad members, so it must not
    // be returned before this test.
    if (read.fault) return engine::Failure{*read.fault};
    return report;
}

std::string ReportTable(const Report& report) {
    // One map per variant, at the same index as in report.variants and widths. The names are
    // collected over all variants, so a figure that only one of them has still gets a row.
    std::vector<std::map<std::string, Spread>> spreads;
    std::set<std::string> names;
    for (const auto& variant : report.variants) {
        spreads.push_back(Spreads(variant));
        for (const auto& [name, spread] : spreads.back()) names.insert(name);
    }
    // 6 is the length of the heading "figure".
    std::size_t nameWidth = 6;
    for (const auto& name : names) nameWidth = std::max(nameWidth, name.size());
    std::vector<std::size_t> widths;
    for (const auto& variant : report.variants) {
        // A width of 24 leaves room for common cells, and a longer variant name widens its column.
        // pad never cuts, so a longer cell pushes its row out and loses nothing.
        widths.push_back(std::max<std::size_t>(24, variant.name.size()));
    }
    const auto pad = [](std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    std::string out = pad("figure", nameWidth);
    for (std::size_t i = 0; i < report.variants.size(); ++i) {
        out += " | " + pad(report.variants[i].name, widths[i]);
    }
    out += "\n" + std::string(nameWidth, '-');
    for (const std::size_t width : widths) out += "-|-" + std::string(width, '-');
    out += "\n";
    for (const auto& name : names) {
        out += pad(name, nameWidth);
        for (std::size_t i = 0; i < spreads.size(); ++i) {
            const auto found = spreads[i].find(name);
            out += " | " + pad(found == spreads[i].end() ? "-" : Cell(found->second), widths[i]);
        }
        out += "\n";
    }
    out += "(each cell: the median over sessions, and the 5th to the 95th percentile)\n";
    // The violations: how many of each rule, then the first few in full; the report holds all.
    std::map<std::string, int> byRule;
    int violations = 0;
    for (const auto& variant : report.variants) {
        for (const auto& session : variant.sessions) {
            for (const auto& v : session.violations) {
                ++byRule[v.rule];
                // The count goes up before the test, so violations past the limit are still in the
                // totals and only their text is skipped.
                if (++violations > kViolationsShown) continue;
                char moment[64];
                std::snprintf(moment, sizeof moment, "launch %d at %.2f s", v.launch, v.t);
                out += "violation [" + v.rule + "] " + variant.name + ", session " +
                       std::to_string(session.index) + ", seed " + std::to_string(session.seed) +
                       ", " + moment + ": " + v.what + "\n    replay: " + v.replay + "\n";
            }
        }
    }
    if (violations > kViolationsShown) {
        out +=
            "... " + std::to_string(violations - kViolationsShown) + " more, each in the report\n";
    }
    // Three violations can end as "3 violations: 1 banner, 2 gap", with the rules in name order
    // from the map. With none, the loop adds nothing and the line is just "0 violations".
    out += std::to_string(violations) + (violations == 1 ? " violation" : " violations");
    std::string separator = ": ";
    for (const auto& [rule, count] : byRule) {
        out += separator + std::to_string(count) + " " + rule;
        separator = ", ";
    }
    out += "\n";
    return out;
}

}  // namespace simulate
