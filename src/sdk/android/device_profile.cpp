#include "sdk/android/device_profile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/log.h"
#include "platform/json.h"

namespace desktop_android {

namespace {

using Figures = DeviceFigures;

// Keys come from the file: a warning quotes them on one line, cut to a readable length.
std::string Named(std::string_view where, std::string_view key) {
    return std::string(where) + ": \"" + engine::OneLine(key, 80) + "\"";
}

engine::Status ReadBytes(const json::Value& value, std::int64_t least, std::string_view name,
                         std::optional<std::int64_t>& into) {
    auto bytes = value.NumberIn(engine::NumberRange<std::int64_t>{least, kMostBytes}, name);
    if (!bytes) return engine::Failure{bytes.error()};
    into = *bytes;
    return {};
}

engine::Status ReadCountry(const json::Value& value, std::string_view name,
                           std::optional<std::optional<std::string>>& into) {
    if (value.IsNull()) {
        into = std::optional<std::string>();
        return {};
    }
    const std::optional<std::string> text = value.IsText() ? value.Text() : std::nullopt;
    if (!text || text->size() > kMostCountryBytes) {
        return engine::Failure{std::string(name) + " must be a text of at most " +
                               std::to_string(kMostCountryBytes) + " bytes or null, not " +
                               (text ? "a text of " + std::to_string(text->size()) + " bytes"
                                     : value.AsOutside().Shown())};
    }
    into = *text;
    return {};
}

// Reads the figure `key` into `figures`; false when `key` names no figure.
bool ReadFigure(const json::Value& value, std::string_view key, std::string_view where,
                Figures& figures, engine::Status& status) {
    const std::string name = Named(where, key);
    if (key == "SDK_INT") {
        auto level = value.NumberIn(engine::NumberRange<std::int32_t>{1, 1000}, name);
        status = level ? engine::Status() : engine::Status(engine::Failure{level.error()});
        if (level) figures.sdkInt = *level;
    } else if (key == "maxMemory") {
        status = ReadBytes(value, 1, name, figures.maxMemory);
    } else if (key == "totalMemory") {
        status = ReadBytes(value, 0, name, figures.totalMemory);
    } else if (key == "freeMemory") {
        status = ReadBytes(value, 0, name, figures.freeMemory);
    } else if (key == "availMem") {
        status = ReadBytes(value, 0, name, figures.availMem);
    } else if (key == "totalMem") {
        status = ReadBytes(value, 0, name, figures.totalMem);
    } else if (key == "simCountryIso") {
        status = ReadCountry(value, name, figures.simCountryIso);
    } else if (key == "networkCountryIso") {
        status = ReadCountry(value, name, figures.networkCountryIso);
    } else if (key == "localeCountry") {
        status = ReadCountry(value, name, figures.localeCountry);
    } else if (key == "connected") {
        if (value.IsBoolean()) {
            figures.connected = value.Text() == "true";
        } else {
            status = engine::Failure{name + " must be true or false"};
        }
    } else {
        return false;
    }
    return true;
}

engine::Status ReadFailing(const json::Value& list, std::string_view where,
                           DeviceProfile& profile) {
    const std::string name = Named(where, "failing");
    if (!list.IsArray() || list.size() > std::size(kHelperClasses)) {
        return engine::Failure{name + " must be a list of at most " +
                               std::to_string(std::size(kHelperClasses)) + " class names"};
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::optional<std::string> text = list[i].IsText() ? list[i].Text() : std::nullopt;
        const bool known = text && std::find(std::begin(kHelperClasses), std::end(kHelperClasses),
                                             *text) != std::end(kHelperClasses);
        if (!known) {
            return engine::Failure{name + " holds " + list[i].AsOutside().Shown() +
                                   ", which is not one of the app's helper classes"};
        }
        if (std::find(profile.failing.begin(), profile.failing.end(), *text) ==
            profile.failing.end()) {
            profile.failing.push_back(*text);
        }
    }
    return {};
}

engine::Status ReadChanges(const json::Value& list, std::string_view where,
                           DeviceProfile& profile) {
    if (!list.IsArray() || list.size() > kMostChanges) {
        return engine::Failure{Named(where, "changes") + " must be a list of at most " +
                               std::to_string(kMostChanges) + " changes"};
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json::Value& entry = list[i];
        const std::string at = std::string(where) + ": change " + std::to_string(i);
        if (!entry.IsObject()) return engine::Failure{at + " must be an object"};
        DeviceChange change;
        auto moment =
            entry["at"].NumberIn(engine::NumberRange<double>{0, kMostSeconds}, Named(at, "at"));
        if (!moment) return engine::Failure{moment.error()};
        change.at = *moment;
        for (const json::Member& member : entry.members()) {
            if (member.name == "at") continue;
            engine::Status status;
            if (!ReadFigure(member.value, member.name, at, change.figures, status)) {
                profile.warnings.push_back(Named(at, member.name) +
                                           " is not a figure of the device; it is skipped");
            } else if (!status) {
                return status;
            }
        }
        profile.changes.push_back(std::move(change));
    }
    std::stable_sort(profile.changes.begin(), profile.changes.end(),
                     [](const DeviceChange& a, const DeviceChange& b) { return a.at < b.at; });
    return {};
}

}  // namespace

void DeviceFigures::Apply(const DeviceFigures& later) {
    const auto take = [](auto& into, const auto& from) {
        if (from) into = from;
    };
    take(sdkInt, later.sdkInt);
    take(maxMemory, later.maxMemory);
    take(totalMemory, later.totalMemory);
    take(freeMemory, later.freeMemory);
    take(availMem, later.availMem);
    take(totalMem, later.totalMem);
    take(simCountryIso, later.simCountryIso);
    take(networkCountryIso, later.networkCountryIso);
    take(localeCountry, later.localeCountry);
    take(connected, later.connected);
}

DeviceFigures DeviceProfile::At(double seconds) const {
    DeviceFigures now = figures;
    for (const DeviceChange& change : changes) {
        if (change.at > seconds) break;
        now.Apply(change.figures);
    }
    return now;
}

engine::Result<DeviceProfile> ReadDeviceProfile(std::string_view text, std::string_view name) {
    json::Limits limits;
    limits.maxBytes = kMostProfileBytes;
    const engine::Result<json::Value> parsed = json::Parse(text, limits);
    if (!parsed) return engine::Failure{std::string(name) + " is not JSON: " + parsed.error()};
    if (!parsed->IsObject()) return engine::Failure{std::string(name) + " must be an object"};
    DeviceProfile profile;
    for (const json::Member& member : parsed->members()) {
        engine::Status status;
        if (member.name == "changes") {
            status = ReadChanges(member.value, name, profile);
        } else if (member.name == "failing") {
            status = ReadFailing(member.value, name, profile);
        } else if (!ReadFigure(member.value, member.name, name, profile.figures, status)) {
            profile.warnings.push_back(Named(name, member.name) +
                                       " is not a figure of the device; it is skipped");
        }
        if (!status) return engine::Failure{status.error()};
    }
    return profile;
}

DeviceProfile LoadDeviceProfile(const std::filesystem::path& file) {
    const std::string name = "Device profile " + file.string();
    engine::Result<DeviceProfile> profile = [&]() -> engine::Result<DeviceProfile> {
        // Only a regular file: a folder, a pipe or a device would never give a profile, and a
        // pipe would hold the start back.
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            return engine::Failure{name + " is not a file that can be read"};
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) return engine::Failure{name + " can't be read"};
        // One byte beyond the cap is read, so that a longer file is told apart and refused.
        std::string text(kMostProfileBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMostProfileBytes) {
            return engine::Failure{name + " is longer than " + std::to_string(kMostProfileBytes) +
                                   " bytes"};
        }
        return ReadDeviceProfile(text, name);
    }();
    if (!profile) {
        engine::LogError(profile.error() + "; the machine's own figures are served instead");
        return {};
    }
    for (const std::string& warning : profile->warnings) engine::LogWarning(warning);
    engine::LogInfo(name + ": " + std::to_string(profile->changes.size()) +
                    " change(s) on the "
                    "run's clock");
    return std::move(*profile);
}

}  // namespace desktop_android
