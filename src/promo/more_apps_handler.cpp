/*
 * Fills the page in up to three passes: the scene's own items, then the cached list, then the
 * downloaded one. OnFirstFrame starts them, and updateUI draws both the cached and the downloaded
 * list from _currentDesc, fetching the icons it lacks. A cached pass asks for the download when it
 * ends, so the two do not draw at the same time. _updatesChecked, shared by all handlers of a run,
 * keeps a finished pass from asking again.
 */
#include "promo/more_apps_handler.h"

#include <memory>

#include "promo/app_list_fields.h"
#include "promo/list_cache.h"
#include "promo/more_apps_page.h"

namespace Quorvex::MoreAppsPage {

namespace {
constexpr const char* kLog = "MoreAppsPage: ";
}  // namespace

engine::PerRun<bool> MoreAppsHandler::_updatesChecked{false};

void MoreAppsHandler::Info(const std::string& line) const {
    if (logOn) engine::LogInfo(kLog + line);
}

// Reads the titles back from the entry objects, so the log shows what is on screen and not what
// the descriptor holds. Entries that ClearList has asked to destroy may still be children of the
// fitter and are passed over.
std::string MoreAppsHandler::ListedTitles() const {
    std::string titles;
    MoreAppsScrollController* scroll = Scroll();
    engine::Object* fitter = scroll ? scroll->_fitter.Get() : nullptr;
    if (!fitter) return titles;
    for (const engine::Object* entry : fitter->children()) {
        const auto* view = entry->GetComponent<ItemView>();
        if (!view || !view->appName || entry->destroyRequested()) continue;
        if (!titles.empty()) titles += ", ";
        titles += "\"" + engine::OneLine(view->appName->text(), 120) + "\"";
    }
    return titles;
}

MoreAppsScrollController* MoreAppsHandler::Scroll() const {
    return object().GetComponent<MoreAppsScrollController>();
}

// Turns the button on but not off; OnFirstFrame hides it before any items are added.
void MoreAppsHandler::ShowButtonIfFilled() {
    MoreAppsScrollController* scroll = Scroll();
    if (scroll && scroll->ItemCount() > 0 && _moreAppsBtn) _moreAppsBtn->SetActive(true);
}

void MoreAppsHandler::OnFirstFrame() {
    if (_moreAppsBtn) _moreAppsBtn->SetActive(false);
    loadStaticItems();
    if (Utils::Files().ConfigFileExists()) {
        loadConfig();
        StartRoutine(updateUI(false));
        // A cache that yields no list ends the pass before it asks for the download, which alone
        // can mend the cache.
        if (!_currentDesc && !_updatesChecked.get()) checkForUpdates();
    } else {
        checkForUpdates();
    }
    Info("data path: " + Utils::Files().GetSettingsFilePath().string());
}

// Needs both the loader and the scroll list on this object; without either, nothing is shown from
// the scene and the loader stays.
void MoreAppsHandler::loadStaticItems() {
    auto* loader = object().GetComponent<ItemLoader>();
    MoreAppsScrollController* scroll = Scroll();
    if (!loader || !scroll) return;
    const std::string& ownId = runtime().application().appId();
    for (const ItemElement& app : loader->AndroidApps) {
        // The running app does not list itself; updateUI applies the same rule.
        if (app.AppId == ownId) continue;
        scroll->AddItem({app.AppIcon, app.AppName, getBtnAction(app.AppId)});
    }
    ShowButtonIfFilled();
    // The loader has served its purpose once its items are copied. The callback holds a reference
    // and tests it, as the loader may be gone when the delay ends.
    CallAfterUnscaled(0.1, [loader = loader->ref<ItemLoader>()] {
        if (loader) loader->runtime().Destroy(*loader);
    });
}

void MoreAppsHandler::checkForUpdates() {
    // Set before the routine starts, so that the updateUI pass which follows the download does not
    // ask for another one.
    _updatesChecked = true;
    StartRoutine(DownloadJsonDescriptor());
}

void MoreAppsHandler::loadConfig() {
    const std::optional<std::string> text = Utils::Files().ReadConfig(kLog);
    // A cache that can't be read or parsed leaves no descriptor, which OnFirstFrame takes as the
    // sign to download.
    _currentDesc = text ? parseResponse(*text) : std::nullopt;
}

std::optional<MoreAppsDescriptor> MoreAppsHandler::parseResponse(const std::string& text) const {
    auto parsed = ParseMoreApps(text);
    if (!parsed) {
        engine::LogError(kLog + parsed.error());
        engine::LogError(std::string(kLog) + "Json parse error");
        return std::nullopt;
    }
    return std::move(parsed).value();
}

engine::Routine MoreAppsHandler::DownloadJsonDescriptor() {
    const engine::Task<std::string> download = runtime().web().Download(configFileUrl);
    co_await engine::WaitForTask(download);
    const std::optional<std::string> text = download.Result();
    if (!text) {
        engine::LogError(std::string(kLog) + "WWW error: " + download.Error());
        // Ending here leaves the cache, _currentDesc and the entries on screen as they were.
        co_return;
    }
    Info("Descriptor downloaded");
    co_await updateMoreAppsPage(*text);
}

engine::Routine MoreAppsHandler::updateMoreAppsPage(std::string text) {
    std::optional<MoreAppsDescriptor> parsed = parseResponse(text);
    if (!parsed) {
        engine::LogError(std::string(kLog) + "Error parsing downloaded descriptor file");
        co_return;
    }
    std::optional<Promo::ListShape> current;
    // Taken before _currentDesc is overwritten below, as the version rule compares the download
    // with the old version and count.
    if (_currentDesc) current = Promo::ListShape{_currentDesc->Version, _currentDesc->AppsCount};
    const Promo::CacheStep step = Promo::AcceptDownloadedList(
        Utils::Files(), text, {parsed->Version, parsed->AppsCount}, current, kLog, logOn);
    if (step == Promo::CacheStep::NotNew) co_return;
    _currentDesc = std::move(parsed);
    // Only Replace forces every icon to be fetched again. On FirstTimeLoad the icons already on
    // disk are kept and just the missing ones are downloaded.
    co_await updateUI(step == Promo::CacheStep::Replace);
}

// Walks the list by position, since icon files are numbered by position. The old entries stay
// until the first app whose icon is on disk or has just been downloaded: if icon 0 fails and icon
// 1 arrives, the list is cleared at i = 1. If no icon can be had, the previous entries remain.
engine::Routine MoreAppsHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        engine::LogError(std::string(kLog) + "desciptor is NULL");
        co_return;
    }
    const auto& files = Utils::Files();
    const std::string& ownId = runtime().application().appId();
    bool listEmpty = false;
    for (std::int32_t i = 0; _currentDesc && i < _currentDesc->AppsCount; ++i) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(files.GetImagePath(i), error) || forceReplace) {
            auto outcome = std::make_shared<Promo::RoutineResult>();
            co_await Promo::DownloadIcon(_currentDesc->Items[static_cast<std::size_t>(i)].IconUrl,
                                         files, i, kLog, outcome);
            if (!outcome->result) {
                engine::LogError(std::string(kLog) + "Failded to load image");
                continue;
            }
        }
        // The wait for an icon may let other code run, so the descriptor and the scroll list are
        // looked up again before use.
        if (!_currentDesc) break;
        MoreAppsScrollController* scroll = Scroll();
        if (!scroll) break;
        if (!listEmpty) {
            scroll->ClearList();
            listEmpty = true;
        }
        const AppItem& app = _currentDesc->Items[static_cast<std::size_t>(i)];
        // A skipped app still uses up its index, so GetSprite(i) keeps matching the app at
        // position i.
        if (app.Id && *app.Id != ownId && Promo::IsValidAppId(*app.Id)) {
            scroll->AddItem({files.GetSprite(i), app.AppTitle.value_or(""), getBtnAction(*app.Id)});
        }
    }
    ShowButtonIfFilled();
    if (logOn && listEmpty) Info("listing " + ListedTitles());
    // The cached pass ends by asking for the download. After a download the flag is already set,
    // so this does not loop.
    if (!forceReplace && !_updatesChecked.get()) checkForUpdates();
}

// The link is built now and captured by value, so the action does not depend on the handler or on
// `id` still existing when the button is pressed.
std::function<void()> MoreAppsHandler::getBtnAction(const std::string& id) const {
    const std::string link = Promo::StoreLink(id, "");
    return [link] {
        if (!engine::Runtime::Current().application().OpenUrl(link)) {
            engine::LogError(std::string(kLog) + "the store link was not opened: " + link);
        }
    };
}

}  // namespace Quorvex::MoreAppsPage
