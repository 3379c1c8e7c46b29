#pragma once
// hunt --remote-values: runs the game headless on the virtual clock until the remote
// configuration reports the remote values (the first report after a successful fetch; failed
// fetches are retried every 40 s as in any run), then prints every remote parameter (key, type,
// default, current value and where it came from) and ends the run.

#include <string>

#include "app/options.h"

namespace app {

// The longest the run waits for the remote values, in seconds on the virtual clock: room for a
// dozen failed fetches and their retries.
inline constexpr double kRemoteValuesWaitSeconds = 600.0;

// Returns the process exit code: 0 once printed after a report with the remote values, 1 when
// none came in time (the values of the latest report, or the defaults, are printed all the
// same, under a line that says so), 3 when the run's progress could not be saved.
int PrintRemoteValues(const Options& options);

// The listing of the current run's manager, one line per name of the catalogue.
std::string RemoteValuesListing();

}  // namespace app
