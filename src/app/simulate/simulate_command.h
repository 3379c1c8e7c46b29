#pragma once
// `hunt simulate ...` and `hunt simulate merge ...`: the arguments after `simulate`; the exit
// code (0 done, 1 a rule broken under --strict or a session that could not be played, 2 a bad
// command line or an input file that can't be used).

#include <string>
#include <vector>

namespace simulate {

int RunSimulateCommand(const std::vector<std::string>& arguments);

}  // namespace simulate
