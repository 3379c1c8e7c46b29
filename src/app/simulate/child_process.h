#pragma once
// Runs this program again as a child process, for one launch of the app: the arguments are
// handed over as a vector (never through a shell), standard input is /dev/null and its standard
// output and error go to files. The child is the real game; nothing in it knows it is simulated.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"

namespace simulate {

// This program's own file, read once (/proc/self/exe), so that a rebuilt binary does not change
// a run half way.
const std::filesystem::path& SelfExecutable();

// What a finished child used: its processor time and its peak resident memory.
struct ChildUsage {
    double userSeconds = 0;
    double systemSeconds = 0;
    long peakResidentKiB = 0;
};

// Runs `program` with `arguments` (argv[1...]) and waits for it. The exit code, 128 + N for a
// child ended by signal N, or why it could not be started; `usage`, when given, gets what the
// child used.
engine::Result<int> RunChild(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& stdoutFile,
                             const std::filesystem::path& stderrFile, ChildUsage* usage = nullptr);

// The command line as a POSIX shell reads it back, each argument quoted when it needs to be:
// what a violation's replay shows.
std::string ShellLine(const std::vector<std::string>& words);

}  // namespace simulate
