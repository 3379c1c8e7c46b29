#pragma once
// A quick read of a level's decoration table in the plain form the generator writes it
// (scripts/make-decorations): one pass over the text straight into the table, without building
// a JSON document first, which for the largest level is most of a scene build's time.
//
// It takes only what it is sure of: strict JSON whose top object has no keys but "appearance"
// and "objects", whose objects have no keys but the five of a decoration row, each once, with
// plain ASCII texts, numbers that pass their fields' checks and rotations of some length. Any
// other text, valid or not, it leaves to the full reader (ReadLevelDecorationTable), which gives
// the same table for all the quick read takes and says what is wrong with the rest.

#include <optional>
#include <string_view>

#include "content/level_decoration.h"

namespace content {

std::optional<LevelDecorationTable> ScanPlainDecorationTable(std::string_view text);

}  // namespace content
