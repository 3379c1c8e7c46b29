#pragma once
// One simulated session's records as a timeline (timeline.h) on the session's clock: its
// launches one after the other, each launch's scenes, levels (from the level's select to its
// completion or failure), pauses, full-screen ads and banners on screen, memory states, remote
// fetches and the violations found.

#include "app/simulate/session_run.h"
#include "app/simulate/timeline.h"

namespace simulate {

Timeline SessionTimeline(const SessionResult& session);

}  // namespace simulate
