// The main menu: the coin balance and Play, with the settings, exit and link buttons; the
// analytics manager object with the backend, social and engine-service adapters; the cross
// promotion's panel and the more-apps page.

#include "content/assets.h"
#include "content/promo_parts.h"
#include "content/scene_builders.h"
#include "content/screen_parts.h"
#include "content/ui_kit.h"
#include "game/mainmenu.h"

namespace content {

namespace {}  // namespace

void BuildMainMenu(engine::Scene& scene) {
    const MenuTable table = LoadMenuTable();
    AddAnalyticsManager(scene);
    AddLowMemoryDialog(scene);

    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddFullPanel(canvas, "Backdrop", palette::kBackdrop);
    auto& menu = canvas.AddComponent<game::Mainmenu>();
    menu.PrivacyLink = table.privacyLink;
    menu.MoreusLink = table.moreAppsLink;
    menu.RateusLink = table.rateLink;
    menu.Music = AddAudio(scene, "Music", table.musicClip, table.musicVolume, Playback::Looped)
                     .ref<engine::AudioSource>();
    menu.Sound = AddAudio(scene, "Sound", table.soundClip, table.soundVolume, Playback::OnDemand)
                     .ref<engine::AudioSource>();

    engine::Object& main = AddFullPanel(canvas, "MainPanel", {0, 0, 0, 0});
    AddLabel(main, "Title", "HUNT", {{0, 230}, {800, 140}}, 110);
    AddImage(main, "Coin", {{470, 310}, {48, 48}}, {0.95f, 0.78f, 0.2f, 1}, "coin");
    menu.TotalScore =
        AddLabel(main, "TotalScore", "0", {{570, 310}, {160, 60}}, 40).ref<engine::Text>();
    AddButton(main, "Play", "PLAY", {{0, 40}, {360, 100}}, Call(menu, &game::Mainmenu::Play));
    AddButton(main, "Setting", "SETTINGS", {{0, -90}, {360, 90}},
              Call(menu, &game::Mainmenu::Setting));
    AddButton(main, "Exit", "EXIT", {{0, -200}, {360, 90}}, Call(menu, &game::Mainmenu::Exit));
    AddButton(main, "Privacy", "PRIVACY", {{-440, -300}, {260, 70}},
              Call(menu, &game::Mainmenu::Privacy));
    // The more-apps page opens from it (AddMoreAppsPage).
    engine::Button& more = AddButton(main, "Moreus", "MORE GAMES", {{0, -300}, {260, 70}}, [] {});
    AddButton(main, "Rateus", "RATE US", {{440, -300}, {260, 70}},
              Call(menu, &game::Mainmenu::Rateus));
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
