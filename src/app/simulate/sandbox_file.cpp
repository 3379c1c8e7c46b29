/*
 * Rewrites the ads sandbox's JSON so that its units behave as one session's player would. Two
 * passes work on the same object: the units already listed get the habit for their own format,
 * then the ids the game itself uses are looked up and added or completed. The second pass comes
 * last, so for those ids the key table decides the format, whatever the file said.
 */
#include "app/simulate/sandbox_file.h"

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/simulate/json_text.h"
#include "remote/remote_config_catalogue.h"

namespace simulate {

namespace {

// The remote keys of the game's ad unit ids, by the format each unit serves.
struct UnitKey {
    std::string_view key;
    std::string_view format;
};
constexpr std::array<UnitKey, 11> kUnitKeys = {{
    {"AdmobInterstitialId", "interstitial"},
    {"AdmobInterstitialIdHf", "interstitial"},
    {"AdmobInterstitialIdMf", "interstitial"},
    {"AdmobRewardId", "rewarded"},
    {"AdmobRewardIdHf", "rewarded"},
    {"AdmobRewardIdMf", "rewarded"},
    {"AdmobBannerId", "banner"},
    {"AdmobBannerIdHf", "banner"},
    {"AdmobBannerIdMf", "banner"},
    {"adMobAppOpen", "appOpen"},
    {"adMobRectBannerId", "rectangle"},
}};

std::string UnitId(std::string_view key, const local_backend::RemoteValues& remote) {
    // A key present in the remote values wins even when its text is empty; the caller then skips
    // that unit rather than falling back to the catalogue.
    if (const auto found = remote.find(std::string(key)); found != remote.end()) {
        return found->second;
    }
    for (const auto& entry : Halvane::RemoteData::Catalogue()) {
        if (entry.key == key && entry.defaultValue) {
            if (const auto* text = std::get_if<std::string>(&*entry.defaultValue)) return *text;
        }
    }
    return {};
}

// Rectangles share the banner habit. An unknown format gives null, which SetUser takes as leaving
// the unit as it is.
const AdHabit* HabitFor(const SessionPlan& plan, std::string_view format) {
    if (format == "interstitial") return &plan.interstitial;
    if (format == "appOpen") return &plan.appOpen;
    if (format == "rewarded") return &plan.rewarded;
    if (format == "banner" || format == "rectangle") return &plan.banner;
    return nullptr;
}

void SetUser(nlohmann::json& unit, const AdHabit* habit) {
    if (!habit || habit->action.empty()) return;
    // The whole user object is replaced, so a delay from the given file cannot survive beside a
    // "watch", which carries none.
    nlohmann::json user = {{"action", habit->action}};
    if (habit->action != "watch") user["afterSeconds"] = habit->afterSeconds;
    unit["user"] = std::move(user);
}

}  // namespace

std::string SessionSandboxText(const json::Value& sandbox, const SessionPlan& plan,
                               const local_backend::RemoteValues& remote) {
    nlohmann::json file =
        sandbox.IsObject() ? nlohmann::json::parse(JsonText(sandbox)) : nlohmann::json::object();
    nlohmann::json& units = file["units"];
    if (!units.is_object()) units = nlohmann::json::object();
    for (auto& [id, unit] : units.items()) {
        if (unit.is_object() && unit.contains("format") && unit["format"].is_string()) {
            SetUser(unit, HabitFor(plan, unit["format"].get<std::string>()));
        }
    }
    for (const UnitKey& key : kUnitKeys) {
        const std::string id = UnitId(key.key, remote);
        if (id.empty()) continue;
        // Indexing creates a null entry for an id not yet listed; a listed unit keeps its other
        // fields, such as its fill.
        nlohmann::json& unit = units[id];
        if (!unit.is_object()) unit = nlohmann::json::object();
        unit["format"] = std::string(key.format);
        SetUser(unit, HabitFor(plan, key.format));
    }
    // With the replace handler, invalid UTF-8 becomes the replacement character; the default
    // handler would throw.
    return file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace simulate
