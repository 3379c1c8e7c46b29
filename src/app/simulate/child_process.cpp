/*
 * Starts a program with its output sent to files, waits for it to end and reports its exit code
 * and resource use. RunChild blocks until the child is gone, so a call leaves no process to
 * collect once the wait succeeds. ShellLine separately writes a word list as a line that a shell
 * splits back into the same words.
 */
#include "app/simulate/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace simulate {

namespace {

// An empty word is not plain: ShellLine has to write it as '' or it would vanish from the line.
bool PlainWord(const std::string& word) {
    if (word.empty()) return false;
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || std::strchr("-_./=:,+%@", c) != nullptr;
        if (!plain) return false;
    }
    return true;
}

}  // namespace

const std::filesystem::path& SelfExecutable() {
    // Resolved once, on the first call; if the link can't be read, the link itself serves as the
    // path.
    static const std::filesystem::path self = [] {
        std::error_code error;
        auto found = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path("/proc/self/exe") : found;
    }();
    return self;
}

engine::Result<int> RunChild(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& stdoutFile,
                             const std::filesystem::path& stderrFile, ChildUsage* usage) {
    std::vector<std::string> words;
    words.push_back("hunt");
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // `words` must be complete by now: growing it later could move the strings and leave these
    // pointers dangling.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC drops an earlier run's output, and O_NOFOLLOW makes the open fail if the file's last
    // path component is a symbolic link.
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawn returns its error number, so the message is made from `spawned` and not from
        // errno.
        return engine::Failure{"couldn't start " + program.string() + ": " +
                               std::strerror(spawned)};
    }
    int status = 0;
    rusage used{};
    // A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
    while (wait4(child, &status, 0, &used) < 0) {
        if (errno != EINTR) {
            return engine::Failure{std::string("couldn't wait for the launch: ") +
                                   std::strerror(errno)};
        }
    }
    if (usage) {
        usage->userSeconds = static_cast<double>(used.ru_utime.tv_sec) +
                             static_cast<double>(used.ru_utime.tv_usec) / 1e6;
        usage->systemSeconds = static_cast<double>(used.ru_stime.tv_sec) +
                               static_cast<double>(used.ru_stime.tv_usec) / 1e6;
        usage->peakResidentKiB = used.ru_maxrss;
    }
    // Follows the shell's convention for a death by signal: SIGKILL, 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

std::string ShellLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        if (PlainWord(word)) {
            line += word;
            continue;
        }
        line += '\'';
        for (const char c : word) {
            if (c == '\'') {
                // Closes the quotes, adds an escaped quote and opens them again, as single quotes
                // can't hold one: it's becomes 'it'\''s'.
                line += "'\\''";
            } else {
                line += c;
            }
        }
        line += '\'';
    }
    return line;
}

}  // namespace simulate
