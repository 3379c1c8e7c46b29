#pragma once
// The headless run's own record, `run.jsonl` in the data folder: what the game was doing on the
// run's unscaled clock, one JSON line per change, so that a run can be read back afterwards
// (`hunt simulate` reads it for its timeline and its checks). A line has `t` and one of:
//
//   {"t":5.03,"scene":"MainMenu"}        the active scene changed
//   {"t":21.6,"timeScale":0}             the game's time scale changed
//   {"t":60.0,"memory":"Critical"}       the memory advisor's state changed
//   {"t":90.0,"away":true}               the player left the app (a script's pause), or came back
//   {"t":137.7,"fullScreen":"interstitial"}
//                                        a full-screen ad was decided, and by which of the ads
//                                        controller's ways (ads/full_screen_path.h)
//   {"t":600,"end":true,"frames":18000,"timeScale":1,"scene":"GamePlay","exit":0}
//                                        the run ended, with the time scale it was left at
//
// It is written through engine::RecordFile (never through a link, at most kMaxRunRecordBytes a
// run), only on changes, so a frame costs a few comparisons.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/record_file.h"

namespace engine {
class Runtime;
}

namespace app {

inline constexpr std::size_t kMaxRunRecordBytes = 4 * 1024 * 1024;
inline constexpr const char* kRunRecordName = "run.jsonl";

class RunRecord {
  public:
    explicit RunRecord(engine::Runtime& runtime);
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // After each frame's step: `away` is whether the player is out of the app.
    void Note(bool away);
    // Once, as the run ends.
    void End(int exitCode);

  private:
    void Append(const std::string& fields);

    engine::Runtime& runtime_;
    engine::RecordFile file_;
    std::string scene_;
    double timeScale_ = -1;
    bool away_ = false;
    std::uint32_t fullScreenAds_ = 0;  // the controller's count of full-screen ads decided
    bool ended_ = false;
};

}  // namespace app
