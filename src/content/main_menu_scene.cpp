// The main menu: the coin balance and Play, with the settings, exit and link buttons; the
// analytics manager object with the backend, social and engine-service adapters; the cross
// promotion's panel and the more-apps page.

#include "ads/ads_controller.h"
#include "ads/banner_components.h"
#include "ads/use_of_ads.h"
#include "content/assets.h"
#include "content/edge_pins.h"
#include "content/promo_parts.h"
#include "content/scene_builders.h"
#include "content/screen_parts.h"
#include "content/ui_kit.h"
#include "game/mainmenu.h"

namespace content {

namespace {

// The ads demonstration panel, reached from the settings under the ads debug switch: a button
// that opens it and one that closes it again.
void AddAdsDemo(engine::Object& canvas, engine::Object& settings) {
    engine::Object& demo = AddFullPanel(canvas, "AdsDemoPanel", {0, 0, 0, 0.4f});
    demo.AddComponent<Halvane::Ads::UseOfAds>();
    AddButton(demo, "AdsDemoBack", "CLOSE DEMO", {{470, -300}, {260, 70}}, [panel = demo.ref()] {
        if (engine::Object* open = panel.Get()) open->SetActive(false);
    });
    demo.SetActive(false);
    AddButton(settings, "AdsDemo", "ADS DEMO", {{260, -180}, {200, 60}}, [panel = demo.ref()] {
        if (engine::Object* closed = panel.Get()) closed->SetActive(true);
    });
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
    const MenuTable table = LoadMenuTable();
    AddAnalyticsManager(scene);
    AddLowMemoryDialog(scene);

    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddFullPanel(canvas, "Backdrop", palette::kBackdrop);
    AddBannerBacking(canvas);
    auto& menu = canvas.AddComponent<game::Mainmenu>();
    menu.PrivacyLink = table.privacyLink;
    menu.MoreusLink = table.moreAppsLink;
    menu.RateusLink = table.rateLink;
    menu.Music = AddAudio(scene, "Music", table.musicClip, table.musicVolume, Playback::Looped)
                     .ref<engine::AudioSource>();
    menu.Sound = AddAudio(scene, "Sound", table.soundClip, table.soundVolume, Playback::OnDemand)
                     .ref<engine::AudioSource>();

    // The menus carry the top banner, and the menu makes room for it: the title moves down by
    // the banner's height, the buttons in the middle by half of it, the bottom row stays.
    canvas.AddComponent<Halvane::Ads::ShowBanner>();
    engine::Object& main = AddFullPanel(canvas, "MainPanel", {0, 0, 0, 0});
    main.AddComponent<Halvane::Ads::BannerSpaceObject>();
    PinToTop(AddLabel(main, "Title", "HUNT", {{0, 240}, {800, 120}}, 110).object());
    PinToTop(
        AddImage(main, "Coin", {{470, 310}, {48, 48}}, {0.95f, 0.78f, 0.2f, 1}, "coin").object());
    auto& score = AddLabel(main, "TotalScore", "0", {{570, 310}, {160, 60}}, 40);
    PinToTop(score.object());
    menu.TotalScore = score.ref<engine::Text>();
    AddButton(main, "Play", "PLAY", {{0, 60}, {360, 90}}, Call(menu, &game::Mainmenu::Play));
    AddButton(main, "Setting", "SETTINGS", {{0, -50}, {360, 80}},
              Call(menu, &game::Mainmenu::Setting));
    AddButton(main, "Exit", "EXIT", {{0, -150}, {360, 80}}, Call(menu, &game::Mainmenu::Exit));
    // A bonus: a mini-game when remote configuration asks for one, else an extra interstitial. On
    // the left, as the right holds the cross promotion's panel.
    AddButton(main, "Bonus", "BONUS", {{-440, -50}, {240, 80}},
              [] { Halvane::Ads::AdsController::Instance()->ShowInterstitialWithMiniGame(); });
    PinToBottom(AddButton(main, "Privacy", "PRIVACY", {{-440, -300}, {260, 70}},
                          Call(menu, &game::Mainmenu::Privacy))
                    .object());
    // The more-apps page opens from it (AddMoreAppsPage).
    engine::Button& more = AddButton(main, "Moreus", "MORE GAMES", {{0, -300}, {260, 70}}, [] {});
    PinToBottom(more.object());
    PinToBottom(AddButton(main, "Rateus", "RATE US", {{440, -300}, {260, 70}},
                          Call(menu, &game::Mainmenu::Rateus))
                    .object());
    menu.MainPanel = main.ref();
    AddCrossPromotion(scene, main);
    AddMoreAppsPage(scene, canvas, more, table.moreAppsListUrl);

    engine::Object& settings =
        AddPanel(canvas, "SettingPanel", {{0, 0}, {760, 520}}, palette::kPanel);
    AddLabel(settings, "Title", "SETTINGS", {{0, 190}, {600, 80}}, 56);
    AddLabel(settings, "MusicLabel", "MUSIC", {{-220, 70}, {200, 60}});
    menu.MusicSlider = AddSlider(settings, "MusicSlider", {{90, 70}, {380, 36}}, table.musicVolume)
                           .ref<engine::Slider>();
    AddLabel(settings, "SoundLabel", "SOUND", {{-220, -40}, {200, 60}});
    menu.SoundSlider = AddSlider(settings, "SoundSlider", {{90, -40}, {380, 36}}, table.soundVolume)
                           .ref<engine::Slider>();
    AddButton(settings, "SettingBack", "BACK", {{0, -180}, {300, 80}},
              Call(menu, &game::Mainmenu::SettingBack));
    if (Halvane::Ads::UseOfAds::IsReachable()) AddAdsDemo(canvas, settings);
    settings.SetActive(false);
    menu.SettingPanel = settings.ref();

    engine::Object& exit = AddPanel(canvas, "ExitPanel", {{0, 0}, {760, 400}}, palette::kPanel);
    AddLabel(exit, "Question", "DO YOU WANT TO EXIT?", {{0, 80}, {700, 80}}, 44);
    AddButton(exit, "yes", "YES", {{-160, -90}, {240, 90}}, Call(menu, &game::Mainmenu::yes));
    AddButton(exit, "No", "NO", {{160, -90}, {240, 90}}, Call(menu, &game::Mainmenu::No));
    exit.SetActive(false);
    menu.ExitPanel = exit.ref();
}

}  // namespace content
