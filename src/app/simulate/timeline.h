#pragma once
// One simulated session as a picture's data: what was on each lane and when, on the session's
// clock in seconds from its start. The simulator fills it from a session's records; the SVG
// writer (timeline_svg.h) draws it.

#include <string>
#include <vector>

namespace simulate {

// An interval on a lane: a level, a menu, an ad on screen, a memory state.
struct TimelineSpan {
    std::string lane;
    std::string label;
    double start = 0;  // seconds
    double end = 0;    // seconds, not before start
};

// An instant on a lane: a remote report, a launch, a violation.
struct TimelineMark {
    std::string lane;
    std::string label;
    double at = 0;  // seconds
};

struct Timeline {
    std::string title;   // e.g. "session 7, seed 1234"
    double seconds = 0;  // length of the session on its clock
    // Top to bottom, e.g. "scene", "level", "pause", "interstitial", "rewarded", "app-open",
    // "banner", "memory", "remote". A span or mark on a lane not named here gets a row below them.
    std::vector<std::string> lanes;
    std::vector<TimelineSpan> spans;
    std::vector<TimelineMark> marks;
};

}  // namespace simulate
