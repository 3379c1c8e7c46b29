#pragma once
// hunt lint-remote FILE: checks a remote-config file (the --remote-config format) before it ships:
// what the local backend's reader of the file leaves out (a value that is no text, number or
// boolean, a "$service" setting out of its range), and every value, at the start and in each
// scripted change, against the catalogue (remote/remote_lint.h). One line per finding on
// standard output, "FILE: KEY: error: TEXT" or "FILE: KEY: warning: TEXT".

#include <string>
#include <vector>

namespace app {

// The arguments after "lint-remote". Returns the exit code: 0 with no error (warnings allowed),
// 1 with an error, 2 when the file can't be read or is not a JSON object, or for a bad command
// line.
int LintRemote(const std::vector<std::string>& arguments);

// The findings' lines for the text of a file named `file`, and the exit code as above.
struct LintOutcome {
    std::vector<std::string> lines;
    int exitCode = 0;
};
LintOutcome LintRemoteText(const std::string& text, const std::string& file);

}  // namespace app
