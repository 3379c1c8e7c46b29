// The gun screen through its buttons, on the scene the game builds from assets/guns.json: start,
// browsing, ownership, purchase, taking a gun on; the gun table and its loader.

#include "game/gun_selection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "content/assets.h"
#include "game/gun_states.h"
#include "game/level_selection.h"
#include "game/saved_progress.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using namespace game::progress;

// The gun screen opened in a run of its own, with the backend up, so the screen's events reach it.
class GunScreen {
  public:
    explicit GunScreen(const std::function<void(engine::PreferenceStore&)>& stored = {}) {
        // The backend comes first so that the event sent at the opening of the screen is
        // delivered. The stored values follow, but still before Open, since the screen reads the
        // balance and the ownership from the store.
        run.BackendReady();
        if (stored) stored(run.store());
        run.Open("GunSelection");
        // Needs the scene to hold a gun screen, as the result of the search is used unchecked.
        screen = run.runtime().FindObjectOfType<game::GunSelection>()->ref<game::GunSelection>();
    }

    game::GunStates& Gun(int i) {
        return *screen->Guns[static_cast<std::size_t>(i)]->GetComponent<game::GunStates>();
    }
    // The size is cast before 1 is taken off, so an empty list gives -1 and not a huge unsigned
    // number.
    int last() const { return static_cast<int>(screen->Guns.size()) - 1; }
    // The indices of the guns on display.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < screen->Guns.size(); ++i) {
            // Tests collect all active guns instead of asking for the current one, so a gun that
            // was left showing beside it is caught too.
            if (screen->Guns[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }
    std::string Price() const { return screen->Gunprice->text(); }
    bool BuyShown() const { return screen->buyButton->activeSelf(); }
    bool NextShown() const { return screen->NextButton->activeSelf(); }
    // The events the screen's own analytics manager delivered to the backend.
    std::vector<std::string> Events() {
        // The "name " in front is added here and is not part of what the backend received: "name
        // Gun Selection" stands for the event "Gun Selection".
        std::vector<std::string> events;
        for (const auto& name : testing_support::EventNames(run.backend())) {
            events.push_back("name " + name);
        }
        return events;
    }
    // The bars show the gun's statistics.
    void ExpectBarsOf(int i) {
        EXPECT_FLOAT_EQ(screen->Damage->fillAmount(), Gun(i).Damage);
        EXPECT_FLOAT_EQ(screen->Accuracy->fillAmount(), Gun(i).Accuracy);
        EXPECT_FLOAT_EQ(screen->Firerate->fillAmount(), Gun(i).Firerate);
    }

    testing_support::GameRun run;
    engine::Ref<game::GunSelection> screen;
};

TEST(GunSelection, AFirstOpeningOwnsGunZeroAndShowsItPurchased) {
    GunScreen gun;
    // Nothing was stored before, so this 1 was written by the opening screen itself. That is what
    // makes gun 0 owned on a first start.
    EXPECT_EQ(gun.run.store().GetInt("UnlockGun0"), 1);
    EXPECT_EQ(gun.Shown(), std::vector<int>{0});
    EXPECT_EQ(gun.Price(), "PURCHASED");
    EXPECT_FALSE(gun.BuyShown());
    EXPECT_TRUE(gun.NextShown());
    gun.ExpectBarsOf(0);
    EXPECT_EQ(gun.screen->TotalScore->text(), "0");
    EXPECT_FALSE(gun.screen->PurchasedPanel->activeSelf());
    EXPECT_FALSE(gun.screen->Insufficientcoinspanel->activeSelf());
    // The whole list is compared, so a second event at the opening would fail as well.
    EXPECT_EQ(gun.Events(), std::vector<std::string>{"name Gun Selection"});
}

TEST(GunSelection, ArrowsCycleThroughTheGunsAndRefreshWhatIsShown) {
    constexpr int kLast = -1;  // stands for the last index
    struct Case {
        int from;
        const char* operation;
        int to;
    };
    GunScreen gun;
    // With at least four guns, the last index is different from 0, 1 and 2, so the wrapping cases
    // don't coincide with the plain steps.
    ASSERT_GE(gun.last(), 3);
    // The last index is known only once the screen is open, so the cases use a marker that is
    // resolved here. With four guns, next from 3 gives 0 and back from 0 gives 3.
    const auto index = [&](int i) { return i == kLast ? gun.last() : i; };
    for (const Case c :
         {Case{0, "arrownext", 1}, Case{kLast, "arrownext", 0}, Case{0, "ArrowBack", kLast},
          Case{2, "ArrowBack", 1}, Case{1, "arrownext", 2}}) {
        SCOPED_TRACE(testing::Message() << c.operation << " from " << index(c.from));
        // Moves the counter without touching the display, so the gun on show may not be the one
        // the counter names. The press must still leave exactly one gun visible.
        gun.screen->counter = index(c.from);
        ASSERT_TRUE(gun.run.Press(c.operation));
        const int to = index(c.to);
        EXPECT_EQ(gun.screen->counter, to);
        EXPECT_EQ(gun.Shown(), std::vector<int>{to});
        gun.ExpectBarsOf(to);
        // Nothing was bought in this run, so only gun 0 is owned.
        const bool owned = to == 0;
        EXPECT_EQ(gun.Price(),
                  owned ? "PURCHASED" : " GUN PRICE = " + std::to_string(gun.Gun(to).Gunprice));
        EXPECT_EQ(gun.BuyShown(), !owned);
        EXPECT_EQ(gun.NextShown(), owned);
    }
}

TEST(GunSelection, OnlyAStoredOneOwnsAGun) {
    struct Case {
        std::optional<int> stored;
        bool owned;
    };
    // The value 2 shows that ownership means exactly 1, not just any number other than zero.
    for (const Case c : {Case{std::nullopt, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message() << "UnlockGun1 = " << c.stored.value_or(-99));
        GunScreen gun([&](engine::PreferenceStore& store) {
            if (c.stored) store.SetInt("UnlockGun1", *c.stored);
        });
        // Changed before the arrow is pressed: the label is written from the gun's current price
        // when the gun comes on display, so the test doesn't depend on the price in the table.
        gun.Gun(1).Gunprice = 500;
        gun.run.Press("arrownext");
        EXPECT_EQ(gun.Price(), c.owned ? "PURCHASED" : " GUN PRICE = 500");
        EXPECT_EQ(gun.BuyShown(), !c.owned);
        EXPECT_EQ(gun.NextShown(), c.owned);
        // An unowned gun hides the button, and Press then returns false.
        EXPECT_EQ(gun.run.Press("Next"), c.owned) << "only an owned gun can be taken on";
    }
}

TEST(GunSelection, ABuyPaysOwnsAndReportsOrChangesNothing) {
    struct Case {
        int gun, balance;
        bool bought;
        int balanceAfter;
        const char* event;
    };
    // A balance equal to the price is enough (500 leaves 0), one coin less is not, and 800 leaves
    // 300. The event name is the gun's index with a 1 written after it, so gun 3 reports "Gun 31
    // Unlock".
    for (const Case c :
         {Case{1, 500, true, 0, "name Gun 11 Unlock"},
          Case{3, 800, true, 300, "name Gun 31 Unlock"}, Case{2, 499, false, 499, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "gun " << c.gun << " with " << c.balance);
        GunScreen gun(
            [&](engine::PreferenceStore& store) { store.SetInt(kTotalScore, c.balance); });
        gun.Gun(c.gun).Gunprice = 500;
        // The screen opens on gun 0, so as many presses as the index lead to the gun.
        for (int i = 0; i < c.gun; ++i) gun.run.Press("arrownext");
        // The press succeeds even with too few coins: the button stays available, and the refusal
        // comes from the purchase code.
        ASSERT_TRUE(gun.run.Press("Buy"));

        const std::string key = "UnlockGun" + std::to_string(c.gun);
        EXPECT_EQ(gun.run.store().GetInt(kTotalScore), c.balanceAfter);
        EXPECT_EQ(gun.screen->TotalScore->text(), std::to_string(c.balanceAfter));
        // A refused purchase must not create the key at all, not even with a 0 in it.
        EXPECT_EQ(gun.run.store().HasKey(key), c.bought);
        EXPECT_EQ(gun.Price(), c.bought ? "PURCHASED" : " GUN PRICE = 500");
        EXPECT_EQ(gun.BuyShown(), !c.bought);
        EXPECT_EQ(gun.NextShown(), c.bought);
        EXPECT_EQ(gun.screen->PurchasedPanel->activeSelf(), c.bought);
        EXPECT_EQ(gun.screen->Insufficientcoinspanel->activeSelf(), !c.bought);
        std::vector<std::string> events{"name Gun Selection"};
        if (c.event) events.emplace_back(c.event);
        EXPECT_EQ(gun.Events(), events);

        // Each panel closes through its own button; a bought gun stays bought.
        const char* close = c.bought ? "ClosePurchasedPanel" : "CloseInsufficientcoinspanel";
        ASSERT_TRUE(gun.run.Press(close));
        EXPECT_FALSE(gun.screen->PurchasedPanel->activeSelf());
        EXPECT_FALSE(gun.screen->Insufficientcoinspanel->activeSelf());
        // Going to the next gun and back makes the screen work out the label afresh, so this tests
        // the stored ownership and not a text left over from the purchase.
        gun.run.Press("arrownext");
        gun.run.Press("ArrowBack");
        EXPECT_EQ(gun.Price(), c.bought ? "PURCHASED" : " GUN PRICE = 500");
    }
}

TEST(GunSelection, NextTakesTheGunOnDisplayIntoTheRunButNotPastARestart) {
    {
        // The enclosing block ends this run before the next one is made, as a restart of the game
        // would.
        GunScreen gun([](engine::PreferenceStore& store) { store.SetInt("UnlockGun2", 1); });
        // Still 0 after opening. The choice is made by Next, not by browsing with the arrows.
        EXPECT_EQ(game::GunSelection::CheckGun.get(), 0);
        gun.run.Press("arrownext");
        gun.run.Press("arrownext");
        ASSERT_TRUE(gun.run.Press("Next"));
        EXPECT_EQ(game::GunSelection::CheckGun.get(), 2);
        gun.run.RunUntilScene("LevelSelection", 1);
        ASSERT_TRUE(gun.run.IsActive("LevelSelection"));
        EXPECT_EQ(game::GunSelection::CheckGun.get(), 2) << "it survives scene loads";
    }
    // The choice lives in a static, outside any scene, so it outlasts scene loads, but a new run
    // sets it back to 0.
    testing_support::GameRun restarted;
    EXPECT_EQ(game::GunSelection::CheckGun.get(), 0);
}

TEST(GunSelection, AScreenWithoutGunsReportsInsteadOfFailing) {
    testing_support::GameRun run;
    run.runtime().sceneRegistry().Register("Bare", [](engine::Scene& scene) {
        // The component is added with nothing wired to it: no guns, buttons or texts. Its methods
        // are then called directly, and each must return without touching what isn't there.
        scene.CreateObject("Screen").AddComponent<game::GunSelection>();
    });
    run.Open("Bare");
    auto* screen = run.runtime().FindObjectOfType<game::GunSelection>();
    screen->arrownext();
    screen->ArrowBack();
    screen->Buy();
    EXPECT_GE(run.log().Count(engine::LogLevel::Error, "The gun screen has no gun"), 1);
    EXPECT_EQ(run.store().GetInt(kTotalScore), 0);
}

// The slot the first-person kit grants for each chosen gun.
constexpr int kSecondSlot[] = {5, 4, 6, 3};

TEST(GunTable, TheScreenShowsTheTableAndItsSlotsMatchTheKits) {
    GunScreen gun;
    const auto table = content::LoadGunTable();
    ASSERT_GE(table.size(), std::size(kSecondSlot));
    ASSERT_EQ(gun.screen->Guns.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        // Only the first four rows have a slot fixed by the kit. The table may hold more guns, and
        // those are not checked for it.
        if (i < std::size(kSecondSlot)) {
            EXPECT_EQ(table[i].slot, kSecondSlot[i]);
        }
        const auto& states = gun.Gun(static_cast<int>(i));
        EXPECT_EQ(states.Gunprice, table[i].price);
        EXPECT_FLOAT_EQ(states.Damage, table[i].damage);
        EXPECT_FLOAT_EQ(states.Accuracy, table[i].accuracy);
        EXPECT_FLOAT_EQ(states.Firerate, table[i].fireRate);
        EXPECT_EQ(gun.screen->Guns[i]->FindChild("Name")->GetComponent<engine::Text>()->text(),
                  table[i].name);
    }
}

TEST(GunTable, ABadTableIsReportedAndSurvived) {
    struct Case {
        const char* file;  // nullptr: no file
        int guns;
        int price;
        float damage;
        const char* error;
    };
    for (const Case c :
         {Case{nullptr, 1, 0, 0.5f, "can't be read"},
          Case{"{\"guns\": [", 1, 0, 0.5f, "valid JSON"},
          Case{"{\"guns\": []}", 1, 0, 0.5f, "holds no guns"},
          // A number out of its range refuses the table: the built-in gun is offered.
          Case{R"({"guns": [{"damage": 2}]})", 1, 0, 0.5f,
               R"(guns.json: gun 0: "damage" must be a number from 0 to 1, not 2)"},
          Case{R"({"guns": [{"price": 5}, {"name": "Rifle", "price": -5}]})", 1, 0, 0.5f,
               R"(gun 1 ("Rifle"): "price" must be a whole number from 0)"},
          Case{R"({"guns": [{"price": "a lot"}]})", 1, 0, 0.5f,
               R"("price" must be a whole number from 0 to 1000000, not the text)"}}) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        testing_support::GameRun run;
        testing_support::TempFolder assets;
        // The stream is a temporary, so the file is closed and fully written at the end of this
        // statement, before the loader opens it. Without the file the folder stays empty, which
        // gives the case of a missing table.
        if (c.file) std::ofstream(assets.path() / "guns.json") << c.file;
        ::setenv("HUNT_ASSETS", assets.path().c_str(), 1);
        // The loader finds its folder through HUNT_ASSETS at the time of the call. The variable is
        // cleared straight afterwards, so later tests load the regular assets again.
        const auto guns = content::LoadGunTable();
        ::unsetenv("HUNT_ASSETS");
        // The list is not empty in any of the cases: a refused table is replaced by one built-in
        // gun, so the screen has something to show.
        ASSERT_EQ(guns.size(), static_cast<std::size_t>(c.guns));
        // One bad entry refuses the whole table. In the case with the "Rifle", gun 0 is sound and
        // costs 5, yet the price expected is the built-in gun's 0.
        EXPECT_EQ(guns[0].price, c.price) << "a negative price would pay the buyer";
        EXPECT_FLOAT_EQ(guns[0].damage, c.damage);
        EXPECT_GE(run.log().Count(engine::LogLevel::Error, c.error), 1);
    }
}

// Both choice screens apply the stored volumes at their start, only once settings were opened.
TEST(ScreenAudio, StoredVolumesApplyOnlyWhenSettingsWereOpened) {
    struct Case {
        const char* scene;
        int settingOn;
    };
    // Holds the volumes the screens use when nothing stored applies, so the test doesn't repeat
    // their numbers.
    const content::MenuTable builtIn = content::LoadMenuTable();
    for (const Case c : {Case{"GunSelection", 1}, Case{"GunSelection", 0},
                         Case{"LevelSelection", 1}, Case{"LevelSelection", 0}}) {
        SCOPED_TRACE(testing::Message() << c.scene << " SettingOn " << c.settingOn);
        testing_support::GameRun run;
        run.store().SetInt(kSettingOn, c.settingOn);
        // With settings not opened the stored values are 0, so a screen that applied them
        // regardless of the flag would fall silent and differ from the built-in volumes.
        run.store().SetFloat(kMusicValue, c.settingOn ? 0.3f : 0.0f);
        run.store().SetFloat(kSoundValue, c.settingOn ? 0.7f : 0.0f);
        run.Open(c.scene);
        engine::AudioSource *music = nullptr, *sound = nullptr;
        // Each scene holds only one of the two screens, so whichever is found provides the
        // sources. If neither were there, both pointers would stay null and the assertion below
        // would stop the test.
        if (auto* gun = run.runtime().FindObjectOfType<game::GunSelection>()) {
            music = gun->Music.Get(), sound = gun->Sound.Get();
        } else if (auto* level = run.runtime().FindObjectOfType<game::LevelSelection>()) {
            music = level->Music.Get(), sound = level->Sound.Get();
        }
        ASSERT_TRUE(music && sound);
        EXPECT_FLOAT_EQ(music->volume(), c.settingOn ? 0.3f : builtIn.musicVolume);
        EXPECT_FLOAT_EQ(sound->volume(), c.settingOn ? 0.7f : builtIn.soundVolume);
    }
}

}  // namespace
