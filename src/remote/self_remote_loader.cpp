/*
 * Feeds configuration records from the cross-promotion controller's remote data and tells the
 * caller when that data can be read. StartLoadRemoteConfig keeps the callback, takes the
 * controller's current node and schedules Report; if the data is not in yet, it also subscribes to
 * the controller's notification. Fresh data reports at once through OnRemoteDataLoaded, and
 * otherwise the delayed Report does. ReadConfig then copies values out of the stored node, so it
 * has an effect only after a start.
 */
#include "remote/self_remote_loader.h"

#include "promo/cross_promo_controller.h"
#include "remote/value_conversion.h"
#include "world/on0_time_scale_handler.h"

namespace Halvane::RemoteData::Adapters {

using Quorvex::SelfCrossPromo::CrossPromoController;

// Callbacks still queued hold copies of the shared cell, so clearing it makes them do nothing
// instead of reaching a destroyed loader. The subscription is removed only while a runtime exists.
SelfRemoteLoader::~SelfRemoteLoader() {
    *self_ = nullptr;
    if (engine::Runtime::CurrentOrNull()) CrossPromoController::OnRemoteDataLoaded.Remove(this);
}

void SelfRemoteLoader::StartLoadRemoteConfig(const RemoteConfigDefaults& /*defaults*/,
                                             RemoteConfigLoadedAction onLoaded) {
    // Stored before anything is scheduled, since both ways of reporting call it through this
    // member.
    onRemoteConfigLoaded = std::move(onLoaded);
    float delay = 0;
    if (!isInisialized) {
        ++tryCount;
        CrossPromoController* controller = CrossPromoController::Instance();
        mRemoteNode = controller->GetRemoteData();
        if (controller->IsRemoteDataLoaded) {
            isUpdatedValues = true;
        } else {
            // The lambda captures the shared cell and not this, while this serves as the key by
            // which the destructor removes the subscription.
            CrossPromoController::OnRemoteDataLoaded.Add(this, [self = self_](bool isCached) {
                if (*self) (*self)->OnRemoteDataLoaded(isCached);
            });
            delay = kWaitForDescriptorSeconds;
        }
        isInisialized = true;
    }
    Quality::On0TimeScaleHandler::Instance()->Run(delay, [self = self_] {
        if (*self) (*self)->Report();
    });
}

void SelfRemoteLoader::Report() {
    // Does nothing if a report was already made or fresh data has cleared the callback. The
    // callback stays set here, so fresh data arriving after a timed-out report still gets a report
    // of its own.
    if (onceActionFired || !onRemoteConfigLoaded) return;
    onceActionFired = true;
    onRemoteConfigLoaded(isUpdatedValues, tryCount);
}

void SelfRemoteLoader::OnRemoteDataLoaded(bool isCached) {
    isUpdatedValues = !isCached;
    if (CrossPromoController* controller = CrossPromoController::Existing()) {
        mRemoteNode = controller->GetRemoteData();
    }
    // Cached data renews the node but leaves the reporting to the delayed Report.
    if (!onRemoteConfigLoaded || isCached) return;
    // Keeps the delayed Report, which may still be pending, from reporting again.
    onceActionFired = true;
    // Cleared before the call, so that a report made from inside the callback can't repeat it.
    const RemoteConfigLoadedAction callback = std::move(onRemoteConfigLoaded);
    // Moving from the member need not leave it empty, so it is cleared explicitly.
    onRemoteConfigLoaded = nullptr;
    callback(isUpdatedValues, tryCount);
}

void SelfRemoteLoader::ReadConfig(RemoteConfigParameters& parameters) {
    if (!isInisialized) return;
    for (auto& entry : parameters) {
        const RemoteConfigParameterName name = entry.first;
        RemoteConfigParameter& parameter = entry.second;
        const json::Value* member = mRemoteNode.Find(parameter.Key);
        // Without a member the record keeps its own value, brought to its declared type where that
        // is possible, and its source goes back to Default even if an earlier read had set Remote.
        if (!member) {
            if (auto converted = ConvertTo(parameter.Value, parameter.ParameterType)) {
                parameter.Value = std::move(*converted);
            }
            sources[name] = RemoteConfigValueSource::Default;
            continue;
        }
        // A value the descriptor's member gave is the remote one; one it could not give leaves
        // the record as it was, with the source it had.
        const auto taken = [&](auto read) {
            if (!read) return;
            parameter.Value = std::move(*read);
            sources[name] = RemoteConfigValueSource::Remote;
        };
        const json::Value& value = (*member)["value"];
        switch (parameter.ParameterType) {
            case RemoteConfigParameterType::String:
                taken(value.Text());
                break;
            case RemoteConfigParameterType::Long:
                // Taken only when the record already holds a whole number; otherwise its value and
                // source stay as they were. The double and boolean cases follow the same rule,
                // while text replaces whatever is held.
                if (std::holds_alternative<std::int64_t>(parameter.Value)) taken(value.Long());
                break;
            case RemoteConfigParameterType::Double:
                if (std::holds_alternative<double>(parameter.Value)) taken(value.Double());
                break;
            case RemoteConfigParameterType::Boolean:
                if (std::holds_alternative<bool>(parameter.Value)) taken(value.Bool());
                break;
        }
    }
}

RemoteConfigValueSource SelfRemoteLoader::SourceOf(RemoteConfigParameterName name) const {
    const auto found = sources.find(name);
    return found == sources.end() ? RemoteConfigValueSource::Default : found->second;
}

}  // namespace Halvane::RemoteData::Adapters
