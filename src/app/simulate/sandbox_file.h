#pragma once
// The ads sandbox's file for one session (`--ads-sandbox` of each launch): the sandbox file the
// simulation was given (fill by unit and tier, latencies, paid values), with the session's
// player as its simulated user. The player's habit for a format is set on every unit of that
// format: the units the file lists, and the game's own ad units (the remote values' ids, else
// the catalogue's), which the file need not list.

#include <string>

#include "app/simulate/session_plan.h"
#include "platform/json.h"
#include "sdk/backend/remote_config_file.h"

namespace simulate {

std::string SessionSandboxText(const json::Value& sandbox, const SessionPlan& plan,
                               const local_backend::RemoteValues& remote);

}  // namespace simulate
