#pragma once
// A value of the JSON door written back as JSON text, for the files the simulator writes from
// what it read (a device of the mix, the sandbox's file with the player's habits).

#include <string>

#include "platform/json.h"

namespace simulate {

std::string JsonText(const json::Value& value);

}  // namespace simulate
