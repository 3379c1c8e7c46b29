/*
 * Plays the main menu scene in a test run: buttons are pressed by their operation names, and the
 * effects are read from the panels, the sliders, the store, the event backend and the log. The
 * fixture holds one run and a reference to the menu in it. Whatever the menu reads as it starts
 * (saved values, the backend, the device) is put in place before Open; presses follow, with a
 * frame run before slider values are looked up in the store.
 */
#include "game/mainmenu.h"

#include <gtest/gtest.h>

#include "game/saved_progress.h"
#include "support/game_run.h"

namespace {

using namespace game::progress;

class MainmenuTest : public ::testing::Test {
  protected:
    void Open() {
        run.Open("MainMenu");
        menu = run.runtime().FindObjectOfType<game::Mainmenu>()->ref<game::Mainmenu>();
    }
    bool Shown(const engine::Ref<engine::Object>& panel) { return panel->activeSelf(); }

    // Declared before menu so that it is destroyed after it: members go in reverse order, and the
    // reference never outlives the run.
    testing_support::GameRun run;
    engine::Ref<game::Mainmenu> menu;
};

TEST_F(MainmenuTest, StartShowsTheBalanceAndSendsItsEvent) {
    run.store().SetInt(kTotalScore, 1250);
    // The backend is up before the menu opens, as after the boot screen.
    run.BackendReady();
    Open();
    EXPECT_EQ(menu->TotalScore->text(), "1250");
    const auto events = run.backend().RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "MainMenu");
    EXPECT_TRUE(events[0].parameters.empty());
}

TEST_F(MainmenuTest, PanelsSwitchAsTheButtonsSay) {
    Open();
    struct Step {
        const char* operation;
        bool main, exit, settings;
    };
    // The steps share one menu and their order counts: No answers the panel that Exit opened, and
    // SettingBack leaves the one Setting opened. The last step ends on the main panel, where Exit
    // can be pressed again below.
    for (const Step s :
         {Step{"Exit", false, true, false}, Step{"No", true, false, false},
          Step{"Setting", false, false, true}, Step{"SettingBack", true, false, false}}) {
        SCOPED_TRACE(s.operation);
        ASSERT_TRUE(run.Press(s.operation));
        EXPECT_EQ(Shown(menu->MainPanel), s.main);
        EXPECT_EQ(Shown(menu->ExitPanel), s.exit);
        EXPECT_EQ(Shown(menu->SettingPanel), s.settings);
    }
    EXPECT_FALSE(run.runtime().application().quitRequested());
    ASSERT_TRUE(run.Press("Exit"));
    ASSERT_TRUE(run.Press("yes"));
    EXPECT_TRUE(run.runtime().application().quitRequested());
}

TEST_F(MainmenuTest, NoStoresNothing) {
    Open();
    run.Press("Exit");
    run.Press("No");
    run.Frame();
    EXPECT_FALSE(run.store().HasKey(kSettingOn));
    EXPECT_FALSE(run.store().HasKey(kSoundValue));
}

TEST_F(MainmenuTest, OpeningTheSettingsStoresTheSlidersFromThenOnLive) {
    Open();
    // Read before any change: with nothing saved, these are the values the scene came with, and
    // the store must later hold the same.
    const float musicAuthored = menu->MusicSlider->value();
    const float soundAuthored = menu->SoundSlider->value();
    run.Frame();
    EXPECT_FALSE(run.store().HasKey(kMusicValue)) << "nothing is stored before settings open";

    run.Press("Setting");
    run.Press("SettingBack");
    run.Frame();
    EXPECT_EQ(run.store().GetInt(kSettingOn), 1);
    EXPECT_FLOAT_EQ(run.store().GetFloat(kMusicValue), musicAuthored);
    EXPECT_FLOAT_EQ(run.store().GetFloat(kSoundValue), soundAuthored);

    // The settings panel is closed by now, yet a moved slider still reaches both the store and the
    // volume after one frame.
    menu->MusicSlider->SetValue(0.2f);
    menu->SoundSlider->SetValue(0.9f);
    run.Frame();
    EXPECT_FLOAT_EQ(run.store().GetFloat(kMusicValue), 0.2f);
    EXPECT_FLOAT_EQ(menu->Music->volume(), 0.2f) << "the menu plays music at the full value";
    EXPECT_FLOAT_EQ(menu->Sound->volume(), 0.9f);
}

TEST_F(MainmenuTest, AStoredSettingMovesTheSlidersAtStart) {
    // The flag goes in with the two values, as the menu itself leaves them once the settings have
    // been opened.
    run.store().SetInt(kSettingOn, 1);
    run.store().SetFloat(kMusicValue, 0.3f);
    run.store().SetFloat(kSoundValue, 0.7f);
    Open();
    EXPECT_FLOAT_EQ(menu->MusicSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(menu->SoundSlider->value(), 0.7f);
}

TEST_F(MainmenuTest, LinksOpenThroughTheSystemsOpenerAndOnlyWebOrStoreAddresses) {
    std::vector<std::string> opened;
    run.runtime().application().SetUrlOpener([&](const std::string& a) { opened.push_back(a); });
    Open();
    menu->PrivacyLink = "https://example.org/privacy";
    menu->MoreusLink = "market://search?q=pub:Halvane";
    menu->RateusLink = "file:///etc/passwd";
    run.Press("Privacy");
    // Its button opens the more-apps page; the operation still opens the link.
    menu->Moreus();
    // A file address is refused: it leaves one error line and never reaches the opener, whose list
    // below holds the other two.
    run.Press("Rateus");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy",
                                                "market://search?q=pub:Halvane"}));
    EXPECT_EQ(run.log().Count(engine::LogLevel::Error, "file:///etc/passwd"), 1);
}

TEST_F(MainmenuTest, OfflineTheStoreLinksShowAToastInstead) {
    std::vector<std::string> opened;
    run.runtime().application().SetUrlOpener([&](const std::string& a) { opened.push_back(a); });
    auto read = desktop_android::ReadDeviceProfile(R"({"connected": false})", "offline");
    ASSERT_TRUE(read);
    auto device = std::make_shared<const desktop_android::Device>(*read, &run.clock());
    auto bridge = desktop_android::MakeDesktopBridge(device);
    desktop_android::RegisterAppHelperClasses(*bridge, device, run.appSide, run.dataFolder());
    android::Install(bridge);
    Open();
    run.Press("Rateus");
    run.Press("Privacy");  // a web page is the browser's, not the store's
    // Rateus was pressed first, yet the list holds the privacy page alone, so the store link was
    // stopped before the opener.
    EXPECT_EQ(opened, std::vector<std::string>{menu->PrivacyLink});
    EXPECT_EQ(run.appSide->ToastShown(), "No internet connection: try again when you are online");
}

}  // namespace
