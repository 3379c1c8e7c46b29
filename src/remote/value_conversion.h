#pragma once
// The general conversion of a value to a parameter's declared type that the loaders without a
// backend apply to the values they keep: text from anything; a whole number from a number or from
// text holding one; a double likewise; a boolean from "true"/"false" (any case) or a number.

#include <optional>

#include "remote/remote_config_loader.h"

namespace Halvane::RemoteData {

// The value as `type`, or none when it has no such reading (the record then keeps its value).
std::optional<RemoteConfigValue> ConvertTo(const RemoteConfigValue& value,
                                           RemoteConfigParameterType type);

// ConvertTo over every record, keeping the value of each that fails.
void NormalizeToDeclaredTypes(RemoteConfigParameters& parameters);

}  // namespace Halvane::RemoteData
