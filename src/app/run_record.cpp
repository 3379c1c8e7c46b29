/*
 * Compares the game's state after a frame with the values last written and appends a JSON line for
 * each difference. Memory changes arrive through a callback that stays registered for the object's
 * lifetime. Both routes meet in one append method, which adds the time and closes the object.
 */
#include "app/run_record.h"

#include <nlohmann/json.hpp>

#include "ads/ads_controller.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "world/memory_advisor.h"

namespace app {

namespace {

std::string Moment(double t) {
    // Leaves the object open, as in {"t":5.03, so the fields given to Append must begin with a
    // comma.
    return "{\"t\":" + nlohmann::json(t).dump();
}

}  // namespace

RunRecord::RunRecord(engine::Runtime& runtime)
    : runtime_(runtime),
      file_(runtime.application().dataFolder().empty()
                ? std::filesystem::path()
                : runtime.application().dataFolder() / kRunRecordName,
            "run", kMaxRunRecordBytes) {
    using Halvane::Quality::MemoryAdvisor;
    // The callback captures this, so the destructor has to remove it under the same key.
    MemoryAdvisor::AddOnMemoryStateChanged(this, [this](MemoryAdvisor::MemoryState state,
                                                        std::int64_t) {
        Append(",\"memory\":" + nlohmann::json(std::string(MemoryAdvisor::NameOf(state))).dump());
    });
}

RunRecord::~RunRecord() {
    Halvane::Quality::MemoryAdvisor::RemoveOnMemoryStateChanged(this);
}

void RunRecord::Note(bool away) {
    const engine::Scene* active = runtime_.activeScene();
    // Without an active scene the last name is kept, so coming back to that name writes no line.
    if (active && active->name() != scene_) {
        scene_ = active->name();
        Append(",\"scene\":" + nlohmann::json(scene_).dump());
    }
    if (const double scale = runtime_.time().timeScale(); scale != timeScale_) {
        // The stored scale starts at -1, so a first frame at scale 1 is written as a change.
        timeScale_ = scale;
        Append(",\"timeScale\":" + nlohmann::json(scale).dump());
    }
    if (away != away_) {
        away_ = away;
        Append(std::string(",\"away\":") + (away ? "true" : "false"));
    }
    // At most one full-screen ad is decided in a frame: a second is refused while one is up.
    if (const auto* ads = Halvane::Ads::AdsController::Existing();
        ads && ads->FullScreenAdsDecided() != fullScreenAds_) {
        fullScreenAds_ = ads->FullScreenAdsDecided();
        Append(",\"fullScreen\":" + nlohmann::json(std::string(ads->LastFullScreenPath())).dump());
    }
}

void RunRecord::End(int exitCode) {
    // A repeated call writes nothing: the first exit code stands.
    if (ended_) return;
    ended_ = true;
    Append(",\"end\":true,\"frames\":" + std::to_string(runtime_.time().frameCount()) +
           ",\"timeScale\":" + nlohmann::json(runtime_.time().timeScale()).dump() +
           ",\"scene\":" + nlohmann::json(scene_).dump() + ",\"exit\":" + std::to_string(exitCode));
}

void RunRecord::Append(const std::string& fields) {
    if (!file_.writing()) return;
    // A failed write is logged and the run goes on.
    if (auto failure = file_.Append(Moment(runtime_.time().UnscaledTimeNow()) + fields + "}\n")) {
        engine::LogError(*failure);
    }
}

}  // namespace app
