#include "app/lint_remote.h"

#include <cstdio>
#include <set>

#include "engine/log.h"
#include "remote/remote_lint.h"
#include "sdk/backend/remote_config_file.h"

namespace app {

namespace {

using Halvane::RemoteData::LintFinding;
using Halvane::RemoteData::LintRemoteValues;
using Halvane::RemoteData::LintSeverity;
using Halvane::RemoteData::SeverityText;

// What the finding is about as a line shows it: keys come from the file and may hold anything.
std::string Shown(const std::string& key) {
    return key.empty() ? "(file)" : engine::OneLine(key, 300);
}

std::string Line(const std::string& file, const std::string& key, LintSeverity severity,
                 const std::string& text) {
    return engine::OneLine(file, 1024) + ": " + Shown(key) + ": " +
           std::string(SeverityText(severity)) + ": " + engine::OneLine(text);
}

}  // namespace

LintOutcome LintRemoteText(const std::string& text, const std::string& file) {
    LintOutcome outcome;
    std::vector<local_backend::RemoteConfigWarning> warnings;
    const local_backend::RemoteConfigScript script =
        local_backend::ParseRemoteConfig(text, file, &warnings);
    bool errors = false;
    for (const auto& warning : warnings) {
        // What the reader leaves out never reaches the game: an error, whatever it was meant for.
        outcome.lines.push_back(Line(file, warning.key, LintSeverity::Error, warning.text));
        if (warning.refusedFile) {
            outcome.exitCode = 2;
            return outcome;
        }
        errors = true;
    }
    const auto add = [&](const std::string& prefix, const std::vector<LintFinding>& findings,
                         const std::set<std::string>* only) {
        for (const LintFinding& finding : findings) {
            if (only && !only->contains(finding.key)) continue;
            outcome.lines.push_back(
                Line(file, prefix + finding.key, finding.severity, finding.text));
            errors = errors || finding.severity == LintSeverity::Error;
        }
    };
    add("", LintRemoteValues(script.values), nullptr);
    // A change's values are checked as the server holds them from its moment on, so that a
    // value read beside another (the two country lists) meets the other as it then stands.
    for (const auto& change : script.changes) {
        std::set<std::string> keys;
        for (const auto& [key, value] : change.values) keys.insert(key);
        add("$service.changes[" + std::to_string(change.number) + "].",
            LintRemoteValues(script.ValuesAt(change.at)), &keys);
    }
    outcome.exitCode = errors ? 1 : 0;
    return outcome;
}

int LintRemote(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].starts_with("-")) {
        std::fputs(
            "hunt: lint-remote takes one argument, the remote-config file to check: "
            "hunt lint-remote FILE\n",
            stderr);
        return 2;
    }
    const std::string& file = arguments[0];
    const auto text = local_backend::ReadRemoteConfigText(file);
    if (!text) {
        std::printf(
            "%s\n",
            Line(file, "", LintSeverity::Error, "can't be read (" + text.error() + ")").c_str());
        return 2;
    }
    const LintOutcome outcome = LintRemoteText(*text, file);
    for (const std::string& line : outcome.lines) std::printf("%s\n", line.c_str());
    return outcome.exitCode;
}

}  // namespace app
