// The whole game without a window: the program as a user starts it, and a session driven through
// its buttons.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/scripted_driver.h"
#include "game/mainmenu.h"
#include "platform/engine.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ReadFile;

// Runs the built game as a child process on a temporary data folder and judges it by its exit
// code, log, printed lines and the files it leaves. RunHunt does this through a shell and
// RunScript wraps it for scripts; the termination test spawns the process itself, and the menu
// test plays a session in process to look at live objects. The expected codes are 0 for a clean
// end, 1 for a failed script, 2 for a refused command line or script and 3 for unsaved progress.
// Saved files are read only once the run has ended.
std::vector<nlohmann::json> EventLines(const std::filesystem::path& folder) {
    std::vector<nlohmann::json> events;
    for (const auto& line : testing_support::ReadLines(folder / "analytics.jsonl")) {
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

// Returns the exit code, or -1 when the command did not exit normally. The arguments are pasted
// into a shell command, so a caller must quote whatever has to stay one word, as RunScript does
// with its script.
int RunHunt(const std::string& arguments, const std::filesystem::path& log,
            const std::filesystem::path& out = "/dev/null") {
    // Both redirections truncate their file, so a log reused for several runs holds just the last
    // one.
    const std::string command =
        std::string(HUNT_BINARY) + " " + arguments + " 2>" + log.string() + " >" + out.string();
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Headless, TenSecondsReachTheMainMenuAndItsEventReachesTheBackend) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    ASSERT_EQ(RunHunt("--headless --seconds 10 --data-dir " + data.path().string(), log), 0);

    EXPECT_NE(ReadFile(log).find("Scene loaded: MainMenu"), std::string::npos) << ReadFile(log);
    const auto events = EventLines(data.path());
    // Asserted rather than expected, because the lines below index the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "MainMenu");
    EXPECT_EQ(events[0]["parameters"], nlohmann::json::object());
    EXPECT_FALSE(events[0]["userId"].get<std::string>().empty()) << "set when analytics started";
}

TEST(Headless, TheBotPlaysThreeLevelsAndTheirRewardsAreSaved) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    const auto out = data.path() / "out.txt";
    const std::string command = std::string(HUNT_BINARY) +
                                " --headless --autoplay --levels 3 --data-dir " +
                                data.path().string() + " 2>" + log.string() + " >" + out.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);

    std::vector<std::string> lines;
    std::stringstream printed(ReadFile(out));
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    // One line is printed per completed level and nothing else, so three levels give exactly three
    // lines.
    ASSERT_EQ(lines.size(), 3u) << ReadFile(out);
    // rfind from position 0 can match only at the start of the line; the amount after the prefix
    // is left open.
    EXPECT_EQ(lines[0].rfind("Level 1 completed: reward ", 0), 0u) << lines[0];
    const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
    EXPECT_EQ(saved["CompletedLevel"]["value"], 3);
    // The balance comes from the saved file and is then looked for in the last printed line, so
    // the two have to agree without the test fixing an amount.
    const std::string balance = std::to_string(saved["TotalScore"]["value"].get<int>());
    EXPECT_NE(lines[2].find("balance " + balance), std::string::npos) << lines[2];
}

TEST(Headless, BadCommandLinesAndFailedScriptsSaySo) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    EXPECT_EQ(RunHunt("--headless --frames many", log), 2);
    EXPECT_NE(ReadFile(log).find("bad value for --frames"), std::string::npos);
    // This script is well formed, and that the button is missing shows only while it plays. Hence
    // exit code 1, where the unreadable option above gives 2.
    EXPECT_EQ(RunHunt("--headless --data-dir " + data.path().string() +
                          " --script \"scene MainMenu; press NoSuchButton\"",
                      log),
              1);
    EXPECT_NE(ReadFile(log).find("no button for 'NoSuchButton'"), std::string::npos);
}

// Refused before the run starts, so that none of them plays on (`--seconds nan` never ended) or
// writes where it should not.
TEST(Headless, CommandLinesThatCanNotRunAreBadOnes) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    const auto target = data.path() / "elsewhere.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts.
    std::ofstream(target) << "kept\n";
    std::filesystem::create_symlink(target, data.path() / "link.log");
    // With a plain file in the place of a parent folder, opening plain/run.log fails with "Not a
    // directory".
    std::ofstream(data.path() / "plain") << "a file where a folder should be";
    const std::string folder = data.path().string();
    const struct Case {
        std::string arguments;
        // How the log must begin. The cases that end in a newline also pin the end of that first
        // line.
        std::string said;
    } cases[] = {
        {"--seconds nan",
         "hunt: bad value for --seconds: 'nan' (a number of seconds from 0 to "
         "1000000000)"},
        {"--frames inf", "hunt: bad value for --frames: 'inf'"},
        {"--fps 100000", "hunt: bad value for --fps: '100000' (a whole number from 1 to 1000)"},
        {"--log-file " + folder + "/plain/run.log", "hunt: --log-file: cannot write the log to " +
                                                        folder +
                                                        "/plain/run.log: Not a directory\n"},
        {"--log-file " + folder + "/link.log",
         "hunt: --log-file: cannot write the log to " + folder +
             "/link.log: it is a symbolic link, and records are never written through one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunHunt("--headless --data-dir " + folder + " " + c.arguments, log), 2);
        // Position 0 makes the refusal the very first thing logged, with nothing from a started
        // run before it.
        EXPECT_EQ(ReadFile(log).rfind(c.said, 0), 0u) << ReadFile(log);
    }
    EXPECT_EQ(ReadFile(target), "kept\n") << "nothing went through the link";
    EXPECT_FALSE(std::filesystem::exists(data.path() / "preferences.json")) << "no run started";
}

TEST(Headless, ATerminatedRunStillSavesItsProgress) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    const std::string dataDir = data.path().string(), logFile = log.string();
    // Passed as an array without a shell, so the script needs no quotes and the process id is that
    // of the game itself, which the signal must reach. The last wait is the longest a script may
    // ask for and keeps the run going until then.
    std::vector<std::string> arguments = {
        HUNT_BINARY,  "--headless", "--data-dir", dataDir,
        "--log-file", logFile,      "--script",   "scene MainMenu; press Setting; wait 1000000000"};
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    // posix_spawn finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, HUNT_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    // Polls for at most 500 times 10 ms, about 5 seconds plus the reads. The signal must come
    // after the press, or there would be no changed setting to find in the saved file.
    for (int i = 0; i < 500 && ReadFile(log).find("Script pressed Setting") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    // A process that SIGTERM kills by default counts as signalled, not exited, so this holds only
    // if the game handles the signal and ends by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "the run should end as a quit does";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
    EXPECT_EQ(saved["SettingOn"]["value"], 1);
}

TEST(Headless, ARunWhoseProgressCannotBeSavedExitsWithThreeAndSaysWhy) {
    struct Case {
        const char* what;
        // Puts the obstacle into the given folder and returns the path to use as the data folder.
        // It is a function so that each case can build it in a fresh folder.
        std::function<std::filesystem::path(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"a file where the data folder should be",
         [](const std::filesystem::path& base) {
             std::ofstream(base / "data") << "in the way";
             return base / "data";
         }},
        {"a read-only data folder",
         [](const std::filesystem::path& base) {
             std::filesystem::create_directory(base / "data");
             // Read and execute without write: the folder can be listed and entered, but no file
             // can be created in it.
             std::filesystem::permissions(base / "data", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
             return base / "data";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder base;
        const auto data = c.make(base.path());
        // Whoever may write anyway (root) can't test this case.
        if (std::filesystem::is_directory(data) && ::access(data.c_str(), W_OK) == 0) continue;
        // The log lies beside the data folder, not inside it, since nothing can be written there.
        const auto log = base.path() / "run.log";
        EXPECT_EQ(RunHunt("--headless --autoplay --data-dir " + data.string(), log), 3)
            << ReadFile(log);
        EXPECT_NE(ReadFile(log).find("The progress of this run is not saved: could not save the "
                                     "preferences to '" +
                                     (data / "preferences.json").string()),
                  std::string::npos)
            << ReadFile(log);
    }
}

// Boot, the main menu with 0 coins, settings opened and closed, Play, and back.
TEST(Headless, AFirstSessionThroughTheMenu) {
    testing_support::SessionRun run;
    run.Start();
    std::optional<std::string> coinsShown;
    app::ScriptedDriver driver;
    ASSERT_EQ(driver
                  .Parse("scene MainMenu; wait 0.1; press Setting; press SettingBack;"
                         "press Play; scene GunSelection; press Back; scene MainMenu; wait 0.1")
                  .error(),
              "");
    ASSERT_TRUE(run.Drive(driver, 60, [&] {
        // Looked up anew on each call, because the menu goes away with its scene and is absent on
        // the gun selection screen. Only the first text seen is kept, so the check is about the
        // first visit.
        auto* menu = run.runtime().FindObjectOfType<game::Mainmenu>();
        if (menu && !coinsShown) coinsShown = menu->TotalScore->text();
    })) << driver.failure();
    ASSERT_TRUE(driver.finished());
    // An optional that was never filled equals no string, so this also fails if the menu was never
    // found.
    EXPECT_EQ(coinsShown, "0");
    run.End();
    const auto saved = nlohmann::json::parse(ReadFile(run.dataFolder() / "preferences.json"));
    EXPECT_EQ(saved["SettingOn"]["value"], 1) << saved.dump();
    EXPECT_TRUE(saved.contains("MusicValue"));
    EXPECT_TRUE(saved.contains("UnlockGun0"));
    std::vector<std::string> names;
    for (const auto& event : EventLines(run.dataFolder())) names.push_back(event["event"]);
    // Coming back to the menu sends its event a second time.
    EXPECT_EQ(names, (std::vector<std::string>{"MainMenu", "Gun Selection", "MainMenu"}));
}

// The screens on the way to the first hunt, as a script reaches them.
const std::string kToTheLevels =
    "scene MainMenu; press Play; scene GunSelection; press Next; scene LevelSelection";
// Built from the string above, which works because globals in one file are initialised in the
// order they are defined.
const std::string kToTheFirstHunt = kToTheLevels + "; press LevelSelect 1; scene GamePlay";

// Runs a script headless with a fixed seed; returns the exit code, with the labels it printed
// in `printed` and the log in `log`.
int RunScript(const std::string& script, std::string& printed, std::string& log) {
    // A folder for each script, so that no coins or completed levels carry over from another one.
    testing_support::TempFolder data;
    const auto logFile = data.path() / "run.log";
    const auto out = data.path() / "out.txt";
    // The double quotes keep the semicolons between steps from ending the shell command, so a
    // script must not contain double quotes itself.
    const int code = RunHunt(
        "--headless --seed 1 --data-dir " + data.path().string() + " --script \"" + script + "\"",
        logFile, out);
    printed = ReadFile(out);
    log = ReadFile(logFile);
    return code;
}

// Whether `lines` appear in `text` as whole lines, in this order.
bool ShowsInOrder(const std::string& text, const std::vector<std::string>& lines) {
    std::size_t from = 0;
    for (const std::string& line : lines) {
        // Newlines on both sides of the needle force a whole-line match: "TotalScore: 10" is not
        // found in "TotalScore: 100". The newline put before the text lets its first line match
        // too; the last line needs its own.
        const auto found = ("\n" + text).find("\n" + line + "\n", from);
        if (found == std::string::npos) return false;
        // Moves to the newline that closes the match, which also opens the next line. In
        // "\na\nb\n" the line "a" is found at 0, and the search goes on from 2, the newline before
        // "b".
        from = found + line.size() + 1;
    }
    return true;
}

// Coins read on the menus, a level picked by its number, and a kill made by holding Fire while
// sweeping the view low across the ground, where the charging boar comes.
TEST(Headless, AScriptReadsTheScreensAndHuntsWithTheControls) {
    std::string printed, log;
    // Mouse motion is applied again on every frame it is held, so it is let go after a short wait,
    // or the view would keep turning. Fire and the sweep stay held while the NextLevel step waits
    // for its button, which appears once the hunt is won.
    ASSERT_EQ(RunScript("scene MainMenu; labels; " + kToTheFirstHunt +
                            "; press LevelStart; hold Mouse Y = -10; wait 0.01; release Mouse Y;"
                            "hold Fire; hold Joystick Look X = 0.7; press NextLevel; "
                            "release Fire; release Joystick Look X; scene LevelSelection; labels;"
                            "press LevelSelect 2; scene GamePlay; labels",
                        printed, log),
              0)
        << log;
    // The lines come from three readings: the main menu with 0 coins, the level selection after
    // the first reward of 100, and the second hunt's instructions.
    EXPECT_TRUE(ShowsInOrder(
        printed, {"TotalScore: 0", "Caption: PLAY", "TotalScore: 100", "Title: CHOOSE A LEVEL",
                  "Caption: 1", "Goal: Hunt 1 boar", "InstructionText: Hunt 2 deer"}))
        << printed;
    EXPECT_NE(log.find("Script pressed LevelSelect 2"), std::string::npos);
}

// The reset reloads the hunt under the same name; the press that follows at once must land on
// the new hunt after its first frame, or the hunt's opening would show its instructions again.
TEST(Headless, APressRightAfterAReloadLandsOnTheShownHunt) {
    std::string printed, log;
    ASSERT_EQ(RunScript(kToTheFirstHunt +
                            "; press LevelStart; press Pause; press Resst; press LevelStart; "
                            "wait 0.5; labels",
                        printed, log),
              0)
        << log;
    EXPECT_TRUE(ShowsInOrder(printed, {"KillAnimals: 0", "TotalAimal: /1"})) << printed;
    EXPECT_EQ(printed.find("YOUR HUNT"), std::string::npos) << printed;
}

TEST(Headless, BadScriptsAreRefusedAndStuckStepsFail) {
    // Code 2 means the script was refused on reading, 1 that a step gave up while playing. In a
    // fresh data folder level 3 is still locked, and with 10 buttons shown, number 11 names none.
    const struct Case {
        std::string script;
        int exitCode;
        const char* logged;
    } cases[] = {
        {"hold Fyre", 2, "unknown control 'Fyre' in script: 'hold Fyre'"},
        {"wait inf", 2, "bad wait in script: 'wait inf'"},
        {"scene MainMenu; press Play 0", 2, "bad button number in script: 'press Play 0'"},
        {kToTheLevels + "; press LevelSelect 3", 1,
         "the button for 'LevelSelect 3' stayed disabled or not interactable"},
        {kToTheLevels + "; press LevelSelect 11", 1,
         "no button for 'LevelSelect 11' appeared (10 shown)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string printed, log;
        EXPECT_EQ(RunScript(c.script, printed, log), c.exitCode);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

}  // namespace
