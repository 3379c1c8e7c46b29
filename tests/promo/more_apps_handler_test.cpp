// The more-apps page: the scene's list, the downloaded list replacing it, and its cache.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "promo/more_apps_handler.h"
#include "promo/more_apps_page.h"
#include "promo/promo_fixture.h"

namespace {

namespace more = Quorvex::MoreAppsPage;

// Starts a more-apps page against a local web server and checks its entries, its button and the
// files it caches. Page assembles the scroll list, the optional scene list and the handler on an
// inactive object, and activating that object sets the handler to work on the address given. Tests
// that download call Serve first, because the request may go out as soon as the clock runs. After
// Run, Listed and ButtonShown read the visible state, while Read looks at the cached list and
// icons on disk.
class MoreAppsHandlerTest : public testing_support::PromoTest {
  protected:
    // The page's object as a scene builds it, started with the list at `url`.
    more::MoreAppsHandler& Page(const std::vector<more::ItemElement>& sceneApps,
                                const std::string& url) {
        engine::Object& button = runtime().CreateObject("MoreGames");
        engine::Object& content = runtime().CreateObject("Content");
        engine::Object& page = runtime().CreateObject("MoreApps");
        page.SetActive(false);
        auto& list = page.AddComponent<more::MoreAppsScrollController>();
        list._fitter = content.ref();
        // The list calls this for an entry and gets back an object that the parent already holds
        // as its child. The three view references are set here because the list fills the entry
        // through them.
        list._itemTemplate = [](engine::Object& parent) -> engine::Object& {
            engine::Object& entry = parent.CreateChild("Entry");
            auto& view = entry.AddComponent<more::ItemView>();
            view.appName =
                entry.CreateChild("Name").AddComponent<engine::Text>().ref<engine::Text>();
            view.icon =
                entry.CreateChild("Icon").AddComponent<engine::Image>().ref<engine::Image>();
            view.btn =
                entry.CreateChild("Get").AddComponent<engine::Button>().ref<engine::Button>();
            return entry;
        };
        // With an empty vector the ItemLoader component is left out altogether, so the page meets
        // no scene list rather than an empty one.
        if (!sceneApps.empty()) page.AddComponent<more::ItemLoader>().AndroidApps = sceneApps;
        auto& handler = page.AddComponent<more::MoreAppsHandler>();
        handler._moreAppsBtn = button.ref();
        handler.configFileUrl = url;
        page.SetActive(true);
        return handler;
    }
    // Replaced entries can still be among the children while their destruction is pending. They
    // are skipped, or a scene entry would be listed beside the downloaded one that took its place.
    std::vector<std::string> Listed(const more::MoreAppsHandler& handler) const {
        std::vector<std::string> names;
        const auto* list = handler.object().GetComponent<more::MoreAppsScrollController>();
        for (const engine::Object* entry : list->_fitter->children()) {
            if (entry->destroyRequested()) continue;
            names.push_back(entry->GetComponent<more::ItemView>()->appName->text());
        }
        return names;
    }
    bool ButtonShown(const more::MoreAppsHandler& handler) const {
        return handler._moreAppsBtn->activeSelf();
    }
    std::string App(const std::string& title, const std::string& icon,
                    const std::string& id) const {
        return "{\"AppTitle\": \"" + title + "\", \"IconUrl\": \"" + icon + "\", \"Id\": \"" + id +
               "\"}";
    }
};

TEST_F(MoreAppsHandlerTest, WithoutNetworkOrSceneListTheButtonStaysHidden) {
    auto& handler = Page({}, "http://127.0.0.1:1/none.json");
    Run(1.0);
    EXPECT_FALSE(ButtonShown(handler));
    EXPECT_TRUE(log().Contains("MoreAppsPage: WWW error: "));
}

TEST_F(MoreAppsHandlerTest, ASceneListOfOnlyTheRunningAppShowsNoEntry) {
    auto& handler =
        Page({{"animal", "Hunt", runtime().application().appId()}}, "http://127.0.0.1:1/none.json");
    Run(1.0);
    EXPECT_TRUE(Listed(handler).empty());
    EXPECT_FALSE(ButtonShown(handler));
}

// Index 0 has an icon that does not decode, so it gets neither entry nor file. Index 1 is shown
// and displaces the scene's app. Index 2 is the running app, which is not listed. The icon files
// keep the position in the downloaded list, so Duck Marsh is stored as number 1 although it is the
// first entry shown.
TEST_F(MoreAppsHandlerTest, TheSceneListStaysUntilTheFirstDownloadedAppWithAnIcon) {
    Serve("{\"Version\": 1, \"AppsList-Android\": [" +
          App("Broken", web.Url("/not-an-image.png"), "com.maker.a") + "," +
          App("Duck Marsh", IconUrl(1, 1), "com.maker.duck") + "," +
          App("Hunt", IconUrl(1, 2), runtime().application().appId()) + "]}");
    auto& handler = Page({{"gun", "Scene App", "com.maker.scene"}}, web.Url("/list.json"));
    Run(1.0);
    EXPECT_EQ(Listed(handler), (std::vector<std::string>{"Duck Marsh"}));
    EXPECT_TRUE(ButtonShown(handler));
    EXPECT_EQ(Read("MoreAppIcon_0.png"), "<missing>");
    EXPECT_EQ(Read("MoreAppIcon_1.png"), testing_support::ServedIcon(1, 1));
    EXPECT_EQ(Read("MoreAppIcon_2.png"), testing_support::ServedIcon(1, 2))
        << "the running app's icon is stored under its index, though not shown";
    EXPECT_TRUE(log().Contains("MoreAppsPage: Failded to load image"));
}

TEST_F(MoreAppsHandlerTest, ALaterRunShowsTheCacheAndKeepsItAgainstAnOlderList) {
    const std::string list = "{\"Version\": 4, \"AppsList-Android\": [" +
                             App("Bear Country", IconUrl(4, 0), "com.maker.bear") + "]}";
    Serve(list);
    Page({}, web.Url("/list.json"));
    Run(1.0);
    // The cache holds the downloaded text byte for byte, and the second half depends on it being
    // there, hence the assertion.
    ASSERT_EQ(Read("Quorvex_MoreApps.json"), list);

    Restart();
    // Version 3 is below the cached 4 and its list is empty. Were it accepted, Bear Country would
    // vanish from the page and the cached text would change, so both are checked below.
    Serve("{\"Version\": 3, \"AppsList-Android\": []}");
    auto& later = Page({}, web.Url("/list.json"));
    Run(1.0);
    EXPECT_EQ(Listed(later), (std::vector<std::string>{"Bear Country"}));
    EXPECT_EQ(Read("Quorvex_MoreApps.json"), list);
    EXPECT_EQ(Read("MoreAppIcon_0.png"), testing_support::ServedIcon(4, 0));
}

TEST_F(MoreAppsHandlerTest, AStoreButtonOpensTheAppsStorePage) {
    std::vector<std::string> opened;
    runtime().application().SetUrlOpener(
        [&](const std::string& address) { opened.push_back(address); });
    auto& handler = Page({{"gun", "Scene App", "com.maker.scene"}}, "http://127.0.0.1:1/none.json");
    Run(1.0);
    const auto* list = handler.object().GetComponent<more::MoreAppsScrollController>();
    // Guards the front() call below, which is undefined on an empty list. The one entry comes from
    // the scene list, as the download address gives none.
    ASSERT_EQ(list->ItemCount(), 1);
    list->_fitter->children().front()->GetComponent<more::ItemView>()->btn->Click();
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.maker.scene"}));
}

}  // namespace
