#pragma once
// The catalogue of remote parameters: every name with its key, type and built-in default. This is
// the one place they are given; consumers read the values through RemoteConfigManager.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "remote/remote_config_parameter.h"

namespace Halvane::RemoteData {

// One line of the catalogue, for all 40 names. A name without a key has no record: it is never
// sent as a default, never fetched, and its getter always answers the fallback.
struct CatalogueEntry {
    RemoteConfigParameterName name;
    std::optional<std::string_view> key;
    RemoteConfigParameterType type;
    std::optional<RemoteConfigValue> defaultValue;  // set exactly when `key` is
};

// The 40 lines, in enumeration order.
std::span<const CatalogueEntry> Catalogue();

// The records of the 39 registered parameters, in catalogue order, each holding its default with
// the tag of its declared type.
std::vector<RemoteConfigParameter> DefaultParameters();

}  // namespace Halvane::RemoteData
