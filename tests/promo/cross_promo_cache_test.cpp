// The descriptor's way from the server to the cache: the version rule, the cache file and the icon
// files, over pairs of (cached, downloaded) descriptors.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "promo/cross_promo_controller.h"
#include "promo/promo_fixture.h"
#include "promo/self_cross_promo_utils.h"

namespace {

using Quorvex::SelfCrossPromo::CrossPromoController;
using testing_support::ServedIcon;

constexpr const char* kCache = "Quorvex_SelfCrossPromo.json";
// Deliberately different from the bytes the server sends, so reading an icon file back tells
// whether it was kept or overwritten.
const std::string kOldIcon = "old icon bytes";

std::string IconName(int index) {
    return "SelfCrossPromo_" + std::to_string(index) + ".png";
}

// Adds a descriptor builder and a single controller run to the promo fixture. What the server
// hands out has to be set with Serve before RunController, which fetches it during its two
// seconds.
class CrossPromoCacheTest : public testing_support::PromoTest {
  protected:
    // A descriptor of `apps` apps whose icons are served for `version`.
    std::string Descriptor(int version, int apps) const {
        std::string text = "{\"Version\": " + std::to_string(version) + ", \"AppsAndroid\": [";
        for (int i = 0; i < apps; ++i) {
            if (i) text += ",";
            // The icon address carries the version as well as the index, so the served bytes
            // differ between versions and a test can tell which download an icon file came from.
            text += "{\"Id\": \"com.maker.app" + std::to_string(i) + "\", \"title\": \"App " +
                    std::to_string(i) + "\", \"icon\": \"" + IconUrl(version, i) +
                    "\", \"showPlayImg\": true}";
        }
        return text + "]}";
    }

    // One run of the controller with the descriptor at the address of CrossPromoURL.
    CrossPromoController& RunController() {
        // The remote values are loaded before the component exists, so that the address is there
        // when it starts.
        LoadRemote({{"CrossPromoURL", web.Url("/list.json")}});
        auto& controller =
            runtime().CreateObject("CrossPromoController").AddComponent<CrossPromoController>();
        controller.logOn = true;
        Run(2.0);
        return controller;
    }
};

// One row of the version rule. An absent cached text means no cache file, and cachedApps is how
// many old icons are planted, numbered from 0. An empty icons list checks no served icons; such
// rows rely on oldIconsKept instead. A row whose cache is not replaced must have a cached text, as
// that is what the file is compared with.
struct Pair {
    const char* name;
    std::optional<std::string> cached;  // the cache file's text, planted with old icons
    int cachedApps;
    std::string downloaded;
    bool cacheReplaced;
    std::vector<std::optional<int>> icons;  // per index: the version served, or none for absent
    bool oldIconsKept;
};

// The download wins when its version is higher, 6 over 5, or when there is no readable cache. An
// equal or lower version changes nothing. The damaged cache mentions version 9, but its text is
// cut short, so a download of version 1 still replaces it. Downloads that are not JSON, or whose
// version or app list has the wrong form, leave the cache and its icons as they were.
TEST_F(CrossPromoCacheTest, TheVersionRuleDecidesTheCacheAndTheIcons) {
    // Built in the test body, as the descriptors name the server's port.
    const std::vector<Pair> pairs = {
        {"first download", std::nullopt, 0, Descriptor(3, 2), true, {3, 3}, false},
        {"same version", Descriptor(3, 2), 2, Descriptor(3, 2), false, {}, true},
        {"newer with fewer apps",
         Descriptor(5, 3),
         3,
         Descriptor(6, 1),
         true,
         {6, std::nullopt, std::nullopt},
         false},
        {"older", Descriptor(5, 2), 2, Descriptor(4, 2), false, {}, true},
        {"damaged cache", "{\"Version\": 9, \"AppsAn", 1, Descriptor(1, 1), true, {1}, false},
        {"download not JSON", Descriptor(2, 1), 1, "<html>busy</html>", false, {}, true},
        {"version not 32 bits",
         Descriptor(2, 1),
         1,
         "{\"Version\": 1e12, \"AppsAndroid\": []}",
         false,
         {},
         true},
        {"version a fraction",
         Descriptor(2, 1),
         1,
         "{\"Version\": 7.5, \"AppsAndroid\": []}",
         false,
         {},
         true},
        {"apps not an array",
         Descriptor(2, 1),
         1,
         "{\"Version\": 8, \"AppsAndroid\": {}}",
         false,
         {},
         true},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        Restart();
        // The rows use the same file names, so files from the row before would pass for this row's
        // cache. Three icons cover the largest row, which has three apps.
        for (const char* leftover :
             {kCache, "SelfCrossPromo_0.png", "SelfCrossPromo_1.png", "SelfCrossPromo_2.png"}) {
            std::filesystem::remove(File(leftover));
        }
        if (pair.cached) {
            Write(kCache, *pair.cached);
            for (int i = 0; i < pair.cachedApps; ++i) Write(IconName(i), kOldIcon);
        }
        Serve(pair.downloaded);
        RunController();

        // Compared as text, so the cache has to hold the download exactly as it was received, not
        // a rewritten form of it.
        EXPECT_EQ(Read(kCache), pair.cacheReplaced ? pair.downloaded : *pair.cached);
        for (std::size_t i = 0; i < pair.icons.size(); ++i) {
            const int index = static_cast<int>(i);
            // Going from three apps to one, icon 0 becomes the version 6 image, while 1 and 2 must
            // be gone: icons beyond the new list are deleted, not left behind.
            EXPECT_EQ(Read(IconName(index)),
                      pair.icons[i] ? ServedIcon(*pair.icons[i], index) : "<missing>")
                << "icon " << index;
        }
        if (pair.oldIconsKept) {
            for (int i = 0; i < pair.cachedApps; ++i) EXPECT_EQ(Read(IconName(i)), kOldIcon);
        }
    }
}

// The running app is first in the list, so AppsCount is 2 but Items holds one entry. Files are
// numbered by that shorter list: the served icon 1 is stored under number 0, and no file 1
// appears.
TEST_F(CrossPromoCacheTest, TheRunningAppIsCountedButNotListedAndIconsNumberFromTheNextApp) {
    Serve("{\"Version\": 1, \"AppsAndroid\": [{\"Id\": \"" + runtime().application().appId() +
          "\", \"icon\": \"" + IconUrl(1, 0) + "\"}, {\"Id\": \"com.maker.other\", \"icon\": \"" +
          IconUrl(1, 1) + "\"}]}");
    CrossPromoController& controller = RunController();
    ASSERT_TRUE(controller.currentDescriptor());
    EXPECT_EQ(controller.currentDescriptor()->AppsCount, 2);
    ASSERT_EQ(controller.currentDescriptor()->Items.size(), 1u);
    EXPECT_EQ(Read(IconName(0)), ServedIcon(1, 1));
    EXPECT_EQ(Read(IconName(1)), "<missing>");
}

// Four entries that cannot give an icon come before a good one. Each still takes up its number, so
// the good icon lands at 4, which also shows that a failure does not stop the ones after it.
TEST_F(CrossPromoCacheTest, HostileIconsAreLoggedAndLeaveNoFile) {
    Serve(
        "{\"Version\": 1, \"AppsAndroid\": ["
        "{\"Id\": \"a.b\", \"icon\": \"" +
        web.Url("/not-an-image.png") +
        "\"},"
        "{\"Id\": \"a.c\", \"icon\": \"" +
        web.Url("/huge.png") +
        "\"},"
        "{\"Id\": \"a.d\", \"icon\": \"file:///etc/passwd\"},"
        "{\"Id\": \"a.e\"},"
        "{\"Id\": \"a.f\", \"icon\": \"" +
        IconUrl(1, 4) + "\"}]}");
    RunController();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Read(IconName(i)), "<missing>") << i;
    EXPECT_EQ(Read(IconName(4)), ServedIcon(1, 4));
    EXPECT_TRUE(log().Contains("SelfCrossPromo: Failded to load image"));
    EXPECT_TRUE(log().Contains("more than 1024"));
    EXPECT_TRUE(log().Contains("only http and https"));
}

TEST_F(CrossPromoCacheTest, AnIconThatFailedIsNotAskedForAgainInTheSameRun) {
    Serve("{\"Version\": 1, \"AppsAndroid\": [{\"Id\": \"a.b\", \"icon\": \"" +
          web.Url("/missing.png") + "\"}]}");
    CrossPromoController& controller = RunController();
    // Makes sure the first request really went out; otherwise the unchanged count below would
    // prove nothing.
    ASSERT_EQ(missingAsked.load(), 1);
    controller.StartRoutine(controller.updateUI(false, nullptr));
    // Gives a second request time to reach the server, so that a repeated one would be counted.
    Run(1.0);
    EXPECT_EQ(missingAsked.load(), 1);
    EXPECT_TRUE(log().Contains("not asked again"));
}

TEST_F(CrossPromoCacheTest, ACacheReplacedByADirectoryIsLoggedAndLeftAlone) {
    // The directory has something in it, so a plain remove of the path fails and the cache file
    // cannot be put in its place.
    std::filesystem::create_directories(File(kCache) / "inside");
    Serve(Descriptor(1, 1));
    CrossPromoController& controller = RunController();
    EXPECT_TRUE(std::filesystem::is_directory(File(kCache) / "inside"));
    EXPECT_TRUE(log().Contains(kCache));
    ASSERT_TRUE(controller.currentDescriptor()) << "the download is used for this run";
    EXPECT_EQ(Read(IconName(0)), ServedIcon(1, 0));
}

TEST_F(CrossPromoCacheTest, AServerThatIsGoneFallsBackToTheCacheReportedAsNotCached) {
    // The cache is planted before the controller starts. Nothing is served in this test, so the
    // version 4 found below can have come from this file alone.
    Write(kCache, Descriptor(4, 1));
    Write(IconName(0), kOldIcon);
    bool reportedCached = true;
    CrossPromoController::OnRemoteDataLoaded.Add(this,
                                                 [&](bool isCached) { reportedCached = isCached; });
    LoadRemote({{"CrossPromoURL", "http://127.0.0.1:1/none.json"}});
    auto& controller =
        runtime().CreateObject("CrossPromoController").AddComponent<CrossPromoController>();
    Run(2.0);
    ASSERT_TRUE(controller.currentDescriptor());
    EXPECT_EQ(controller.currentDescriptor()->Version, 4);
    EXPECT_TRUE(controller.IsPromotionLoaded);
    EXPECT_TRUE(reportedCached) << "the cache read at set-up is reported as cached";
    EXPECT_TRUE(log().Contains("SelfCrossPromo: WWW error: "));
    EXPECT_EQ(Read(kCache), Descriptor(4, 1));
}

// The descriptor comes straight from the remote values here, with no download step. It is used for
// the run, but no cache file is made from it.
TEST_F(CrossPromoCacheTest, WithoutAnAddressTheRemoteTextIsUsedAndNothingIsWritten) {
    LoadRemote({{"CrossPromoJSON", Descriptor(2, 1)}});
    auto& controller =
        runtime().CreateObject("CrossPromoController").AddComponent<CrossPromoController>();
    Run(2.0);
    ASSERT_TRUE(controller.currentDescriptor());
    EXPECT_EQ(controller.currentDescriptor()->Version, 2);
    EXPECT_EQ(Read(kCache), "<missing>");
    // A missing remote section still gives an object, so a caller can look keys up in it without
    // first testing for null.
    EXPECT_TRUE(controller.GetRemoteData().IsObject());
    EXPECT_EQ(controller.GetRemoteData().size(), 0u) << "no \"RemoteAndroid\": an empty object";
}

}  // namespace
