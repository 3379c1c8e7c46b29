/*
 * Turns a parsed JSON document into a checked DeviceMix, and later turns one drawn country and
 * memory profile into the device profile text a session plays on. Control runs from LoadDeviceMix
 * through ReadDeviceMix to ReadCountries and ReadMemory, and the first failure ends the reading,
 * so a half-filled mix does not reach the caller. DeviceProfileText joins strings without checking
 * them again, so it depends on the checks made while reading. PickShare works on bare weights and
 * knows nothing of the mix.
 */
#include "app/simulate/device_mix.h"

#include "app/simulate/input_fields.h"
#include "app/simulate/json_text.h"
#include "engine/outside_number.h"
#include "sdk/android/device_profile.h"

namespace simulate {

namespace {

// Only the bytes a to z pass, so "US" and "usa" are refused. DeviceProfileText later puts the code
// between JSON quotes without escaping it, which this check makes possible.
bool IsCountryCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

engine::Status ReadCountries(const json::Value& value, const std::string& where, DeviceMix& mix) {
    if (!value.IsObject() || value.size() == 0 || value.size() > kMaxCountries) {
        return engine::Failure{where + " must be an object of 1 to " +
                               std::to_string(kMaxCountries) + " country codes and shares"};
    }
    for (const json::Member& member : value.members()) {
        if (!IsCountryCode(member.name)) {
            return engine::Failure{where + ": " + engine::QuoteOutsideText(member.name) +
                                   " is not a two-letter lower-case country code"};
        }
        auto share = ReadShare(member.value, Where(where, member.name));
        if (!share) return engine::Failure{share.error()};
        mix.countries.emplace_back(member.name, *share);
    }
    return {};
}

// Each profile is built in a local and appended only once its members have been read and the
// required ones found. A failure names the entry by its index, such as "memory"[1].
engine::Status ReadMemory(const json::Value& value, const std::string& where, DeviceMix& mix) {
    if (!value.IsArray() || value.size() == 0 || value.size() > kMaxMemoryProfiles) {
        return engine::Failure{where + " must be a list of 1 to " +
                               std::to_string(kMaxMemoryProfiles) + " memory profiles"};
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        MemoryProfile profile;
        // The readers hold references to the local profile, which is sound because ReadMembers
        // calls them before it returns. A profile without "share" keeps the weight 0 and is
        // accepted.
        const engine::Status read = ReadMembers(
            value[i], at,
            {{"name",
              [&profile](const json::Value& name, const std::string& named) {
                  if (!name.IsText() || name.TextOr("").empty() || name.TextOr("").size() > 64) {
                      return engine::Status(
                          engine::Failure{named + " must be a text of 1 to 64 bytes"});
                  }
                  profile.name = name.TextOr("");
                  return engine::Status();
              }},
             {"share", IntoShare(profile.share)},
             {"device", [&profile](const json::Value& device, const std::string& named) {
                  // DeviceProfileText writes these two members itself, so a device that already
                  // had them would end up with each of them twice.
                  if (!device.IsObject() || device.Find("simCountryIso") ||
                      device.Find("networkCountryIso")) {
                      return engine::Status(engine::Failure{
                          named + " must be a device profile without the countries"});
                  }
                  // The text that is kept is the same text the profile reader then checks, so what
                  // a session is given later has been through that reader, apart from the
                  // countries.
                  profile.device = JsonText(device);
                  auto checked = desktop_android::ReadDeviceProfile(profile.device, named);
                  if (!checked) return engine::Status(engine::Failure{checked.error()});
                  return engine::Status();
              }}});
        if (!read) return read;
        // ReadMembers does not report absent members, so they show up here as fields still empty.
        // An empty device object is not caught, as its text is "{}".
        if (profile.name.empty() || profile.device.empty()) {
            return engine::Failure{at + " needs a \"name\" and a \"device\""};
        }
        mix.memory.push_back(std::move(profile));
    }
    return {};
}

bool AnyAboveZero(const std::vector<double>& shares) {
    for (double share : shares) {
        if (share > 0) return true;
    }
    return false;
}

}  // namespace

engine::Result<DeviceMix> ReadDeviceMix(const json::Value& document, std::string_view name) {
    DeviceMix mix;
    const engine::Status read = ReadMembers(
        document, name,
        {{"countries", [&mix](const json::Value& v,
                              const std::string& where) { return ReadCountries(v, where, mix); }},
         {"memory", [&mix](const json::Value& v, const std::string& where) {
              return ReadMemory(v, where, mix);
          }}});
    if (!read) return engine::Failure{read.error()};
    std::vector<double> countryShares, memoryShares;
    for (const auto& [code, share] : mix.countries) countryShares.push_back(share);
    for (const auto& memory : mix.memory) memoryShares.push_back(memory.share);
    // An absent list leaves its shares empty, and AnyAboveZero is false for an empty list, so one
    // test covers both a missing member and shares that are all 0.
    if (!AnyAboveZero(countryShares) || !AnyAboveZero(memoryShares)) {
        return engine::Failure{std::string(name) +
                               " needs \"countries\" and \"memory\", each with a share above 0"};
    }
    return mix;
}

engine::Result<DeviceMix> LoadDeviceMix(const std::filesystem::path& file) {
    auto document = ParseFile(file, kMaxDeviceMixBytes);
    if (!document) return engine::Failure{document.error()};
    return ReadDeviceMix(*document, file.string());
}

std::string DeviceProfileText(const MemoryProfile& memory, const std::string& country) {
    // The checked profile is an object: its opening brace takes the countries in front.
    const std::string countries =
        "\"simCountryIso\":\"" + country + "\",\"networkCountryIso\":\"" + country + "\"";
    // An empty object has no member to follow the countries, and the general form below would
    // leave a comma before the closing brace.
    if (memory.device == "{}") return "{" + countries + "}";
    return "{" + countries + "," + memory.device.substr(1);
}

// Walks the weights, taking each one off until the rest falls inside one. With shares 0.5, 0 and 1
// and u = 0.5, at starts at 0.75, drops to 0.25, passes the zero share and stops at index 2. An
// empty list gives 0, which is no valid index, so callers need at least one share.
std::size_t PickShare(const std::vector<double>& shares, double u) {
    double total = 0;
    for (double share : shares) total += share;
    double at = u * total;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (at < shares[i]) return i;
        at -= shares[i];
    }
    // Rounding at the top end: the last one with a share.
    for (std::size_t i = shares.size(); i-- > 0;) {
        if (shares[i] > 0) return i;
    }
    return 0;
}

}  // namespace simulate
