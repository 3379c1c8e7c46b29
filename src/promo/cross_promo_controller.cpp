/*
 * Loads the promotion descriptor, keeps it current and offers one app at a time for display.
 * Set-up starts from the cached file if there is one, and a display pass then starts the run's
 * download; without a cache the download comes first. Every text goes through parseResponse, which
 * also publishes the remote-data section, but only a downloaded one is compared by version and
 * written to the cache. The routines share `_currentDesc`, which can change whenever one of them
 * waits, so they test it again after waiting.
 */
#include "promo/cross_promo_controller.h"

#include <memory>

#include "promo/app_list_fields.h"
#include "promo/cross_promo_item_displayer.h"
#include "promo/list_cache.h"
#include "promo/self_cross_promo_utils.h"
#include "remote/remote_config_manager.h"
#include "world/memory_advisor.h"

namespace Quorvex::SelfCrossPromo {

namespace {

constexpr const char* kLog = "SelfCrossPromo: ";

// Without an advisor memory counts as sufficient, so promotions don't depend on one being present.
bool MemoryIsOk() {
    using Halvane::Quality::MemoryAdvisor;
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    return !advisor || advisor->GetMemoryState(false) == MemoryAdvisor::MemoryState::OK;
}

std::string RemoteText(Halvane::RemoteData::RemoteConfigParameterName name) {
    return Halvane::RemoteData::RemoteConfigManager::Instance()->GetStringValue(name);
}

}  // namespace

// A later controller takes its whole object with it, as the controller is the object's purpose.
engine::Service<CrossPromoController> CrossPromoController::sInstance{
    "CrossPromoController",
    &CrossPromoController::SetUp,
    {.duplicate = engine::OnDuplicate::DestroyObject, .lifetime = engine::Lifetime::KeptOnceSetUp}};
// Set once a download has been asked for in this run; it keeps later display passes from asking
// again.
engine::PerRun<bool> CrossPromoController::_updatesChecked{false};
Halvane::Firebase::KeyedNotification<> CrossPromoController::OnPromotionLoaded{
    "SelfCrossPromo: a promotion listener"};
Halvane::Firebase::KeyedNotification<bool> CrossPromoController::OnRemoteDataLoaded{
    "SelfCrossPromo: a remote-data listener"};

CrossPromoController* CrossPromoController::Instance() {
    return sInstance.GetOrCreate();
}

CrossPromoController* CrossPromoController::Existing() {
    return sInstance.Get();
}

void CrossPromoController::OnCreated() {
    SetUp();
}

void CrossPromoController::Info(const std::string& line) const {
    if (logOn) engine::LogInfo(kLog + line);
}

// Can be reached both from OnCreated and through the service, so everything after the
// sInstance.SetUp test runs for the first set-up only. With memory short, neither the cache nor
// the network is touched.
void CrossPromoController::SetUp() {
    showAds = runtime().preferences().GetInt("showCross", 1) == 1;
    if (sInstance.SetUp(*this, isSetUpDone) != engine::SetUpResult::FirstSetUp) return;
    if (MemoryIsOk()) {
        if (SelfCrossPromoUtils::ConfigFileExists()) {
            loadConfig(false);
            // With no action this pass only fetches missing icons, announces the promotion and
            // then starts the update check.
            StartRoutine(updateUI(false, nullptr));
            // A cache that yields no descriptor ends the display pass before it asks for the
            // download, which alone can mend the cache.
            if ((!showAds || !_currentDesc) && !_updatesChecked.get()) checkForUpdates();
        } else {
            checkForUpdates();
        }
    }
    Info("data path: " + SelfCrossPromoUtils::GetSettingsFilePath().string());
}

void CrossPromoController::checkForUpdates() {
    // Set before the routine starts, as the download may wait long for the remote configuration
    // and a display pass ending meanwhile would start a second one.
    _updatesChecked = true;
    StartRoutine(DownloadJsonDescriptor());
}

engine::Routine CrossPromoController::DownloadJsonDescriptor() {
    // The address is a remote value: read before the remote configuration has loaded, it would
    // be the empty default on every run that starts without the values at hand. A loader that
    // waits for this descriptor's remote data is not waited for in turn.
    co_await engine::WaitUntil{[] {
        const auto* manager = Halvane::RemoteData::RemoteConfigManager::Instance();
        return manager->IsLoaded() || OnRemoteDataLoaded.HasListeners();
    }};
    const std::string address =
        RemoteText(Halvane::RemoteData::RemoteConfigParameterName::CrossPromoURL);
    // No address means the descriptor comes as text, from CrossPromoJSON or built in.
    if (address.empty()) {
        DirectJSON();
        co_return;
    }
    const engine::Task<std::string> download = runtime().web().Download(address);
    co_await engine::WaitForTask(download);
    const std::optional<std::string> text = download.Result();
    if (!text) {
        engine::LogError(std::string(kLog) + "WWW error: " + download.Error());
        // After a failed download the cached list is used again; only without a cache file does
        // the text descriptor step in.
        if (SelfCrossPromoUtils::ConfigFileExists()) {
            loadConfig(true);
            StartRoutine(updateUI(false, nullptr));
        } else {
            DirectJSON();
        }
        co_return;
    }
    Info("Descriptor downloaded");
    co_await HandleResponse(*text);
}

// The remote text wins over `defaultJSON`. This path neither compares versions nor writes the
// cache.
void CrossPromoController::DirectJSON() {
    const std::string remoteText =
        RemoteText(Halvane::RemoteData::RemoteConfigParameterName::CrossPromoJSON);
    if (defaultJSON.empty() && remoteText.empty()) {
        // With no text at all, waiting listeners are still told, or they would go on waiting for
        // remote data that isn't coming.
        NotifyRemoteData(false);
        return;
    }
    // A text that yields no descriptor leaves the one in use, as any rejected descriptor does.
    if (auto parsed = parseResponse(remoteText.empty() ? defaultJSON : remoteText, false)) {
        _currentDesc = std::move(parsed);
    }
    StartRoutine(updateUI(false, nullptr));
}

// The text comes from the cache file either way; the flag only decides what remote-data listeners
// hear. After a failed download it is true, so they are told the data is not cached.
void CrossPromoController::loadConfig(bool isFromNetwork) {
    const std::optional<std::string> text = SelfCrossPromoUtils::Files().ReadConfig(kLog);
    if (!text) return;
    if (auto parsed = parseResponse(*text, !isFromNetwork)) _currentDesc = std::move(parsed);
}

// Returns the descriptor without installing it, but the remote section takes effect here. A
// download that HandleResponse then drops as not new has therefore already replaced `mRemoteNode`.
// A text that fails to parse changes nothing and notifies no one.
std::optional<CrossPromoDescriptor> CrossPromoController::parseResponse(const std::string& json,
                                                                        bool cached) {
    auto parsed = ParseDescriptor(json, runtime().application().appId());
    if (!parsed) {
        engine::LogError(std::string(kLog) + "Json parse error_" + parsed.error());
        return std::nullopt;
    }
    mRemoteNode = std::move(parsed->remoteNode);
    NotifyRemoteData(cached);
    return std::move(parsed->descriptor);
}

void CrossPromoController::NotifyRemoteData(bool cached) {
    if (!OnRemoteDataLoaded.HasListeners()) return;
    // Set before the call, so that a listener that looks at the flag already finds it true.
    IsRemoteDataLoaded = true;
    OnRemoteDataLoaded.Invoke(cached);
    OnRemoteDataLoaded.Clear();
}

// `text` is taken by value, so the routine has its own copy while it is suspended.
engine::Routine CrossPromoController::HandleResponse(std::string text) {
    std::optional<CrossPromoDescriptor> parsed = parseResponse(text, false);
    if (!parsed) {
        engine::LogError(std::string(kLog) + "Error parsing downloaded descriptor file");
        co_return;
    }
    // Stays empty when no descriptor is in use; an existing cache file is then replaced whatever
    // the new version is.
    std::optional<Promo::ListShape> current;
    if (_currentDesc) current = Promo::ListShape{_currentDesc->Version, _currentDesc->AppsCount};
    const Promo::CacheStep step =
        Promo::AcceptDownloadedList(SelfCrossPromoUtils::Files(), text,
                                    {parsed->Version, parsed->AppsCount}, current, kLog, logOn);
    if (step == Promo::CacheStep::NotNew) co_return;
    _currentDesc = std::move(parsed);
    // Cached icons are filed by position, so after Replace icon 0 may belong to another app and
    // all are fetched again. On a first load only the missing ones are.
    co_await updateUI(step == Promo::CacheStep::Replace, nullptr);
}

engine::Routine CrossPromoController::updateUI(bool forceReplace, DisplayAction action) {
    if (!_currentDesc || !showAds || !MemoryIsOk()) {
        if (logOn) engine::LogError(std::string(kLog) + "desciptor is NULL");
        co_return;
    }
    const auto& files = SelfCrossPromoUtils::Files();
    // Icons one after the other, never in parallel; the descriptor may be replaced meanwhile, so
    // it is read afresh at every step.
    for (std::int32_t i = 0; _currentDesc && i < _currentDesc->AppsCount; ++i) {
        // AppsCount includes skipped apps, Items doesn't. With 5 listed and 2 skipped, `i` runs
        // from 0 to 4 but only 0 to 2 may index Items, which the `i < count` test ensures.
        const auto count = static_cast<std::int32_t>(_currentDesc->Items.size());
        std::error_code error;
        // The error_code overload doesn't throw; a path that can't be examined counts as missing.
        const bool missing = !std::filesystem::is_regular_file(files.GetImagePath(i), error);
        if ((missing || forceReplace) && i < count) {
            auto outcome = std::make_shared<Promo::RoutineResult>();
            co_await Promo::DownloadIcon(_currentDesc->Items[static_cast<std::size_t>(i)].IconUrl,
                                         files, i, kLog, outcome);
            if (!outcome->result) engine::LogError(std::string(kLog) + "Failded to load image");
        }
    }
    // Reached even when icons failed to download, so listeners aren't held up by one bad address;
    // the panel itself turns down an app without a sprite.
    IsPromotionLoaded = true;
    OnPromotionLoaded.Invoke();
    if (_currentDesc && !_currentDesc->Items.empty() && action) {
        const int count = static_cast<int>(_currentDesc->Items.size());
        // Drawn from the size of Items, not AppsCount, so that the number can index Items and the
        // sprite fetched under the same position.
        randomNumberofApps = runtime().random().Range(0, count);
        const AppItem& app = _currentDesc->Items[static_cast<std::size_t>(randomNumberofApps)];
        action(app.AppTitle, files.GetSprite(randomNumberofApps), app.useGetPlayImg,
               getBtnAction(app.Id, app.utm));
    }
    // The first unforced pass of a run leads to its one automatic download. A forced pass already
    // comes from a download and asks for no other.
    if (!forceReplace && !_updatesChecked.get()) checkForUpdates();
}

std::function<void()> CrossPromoController::getBtnAction(
    const std::optional<std::string>& id, const std::optional<std::string>& utm) const {
    const std::string link = Promo::StoreLink(id.value_or(""), utm.value_or(""));
    // The link is captured by value and the controller not at all, so a button keeps working after
    // the descriptor has been replaced.
    return [link] {
        if (!engine::Runtime::Current().application().OpenUrl(link)) {
            engine::LogError(std::string(kLog) + "the store link was not opened: " + link);
        }
    };
}

void CrossPromoController::DisableAds() {
    if (!showAds) return;
    // Switched off before the panels are cleared, so a ShowPromotion that comes later stops at
    // this flag. The stored 0 makes SetUp read it as off at the next start.
    showAds = false;
    runtime().preferences().SetInt("showCross", 0);
    // The player's choice for good: on disk at the end of this frame, not only when the app is
    // next paused or quits.
    runtime().preferences().RequestSave();
    for (CrossPromoItemDisplayer* displayer :
         runtime().FindObjectsOfType<CrossPromoItemDisplayer>()) {
        displayer->DisableAd();
    }
}

}  // namespace Quorvex::SelfCrossPromo
