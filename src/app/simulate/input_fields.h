#pragma once
// The checked reads the simulator's input files share (the player profile, the device mix): an
// object's members against the names it may have, a range [low, high] of numbers, a share from
// 0 to 1. Every failure is one line that names the file and the member.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "platform/json.h"

namespace simulate {

// A range to pick from, both ends included.
struct Range {
    double low = 0;
    double high = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// `where` names the value in failures: "profile.json: \"rewarded\"".
std::string Where(std::string_view where, std::string_view member);

// A list of two numbers [low, high] with lowest <= low <= high <= highest (a single number is
// the range of that one).
engine::Result<Range> ReadRange(const json::Value& value, double lowest, double highest,
                                std::string_view where);
// A number from 0 to 1.
engine::Result<double> ReadShare(const json::Value& value, std::string_view where);

// Calls `readers` for each member of `object` by name; a member without a reader, or a value that
// is not an object, is a failure.
using MemberReader = std::function<engine::Status(const json::Value&, const std::string& where)>;
engine::Status ReadMembers(const json::Value& object, std::string_view where,
                           const std::map<std::string, MemberReader, std::less<>>& readers);

// Readers into a field: a range, a share, a number, each within its bounds.
MemberReader IntoRange(Range& into, double lowest, double highest);
MemberReader IntoShare(double& into);
MemberReader IntoNumber(double& into, double lowest, double highest);

// The whole of `file` parsed, at most `maxBytes`, or one line naming the file.
engine::Result<json::Value> ParseFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace simulate
