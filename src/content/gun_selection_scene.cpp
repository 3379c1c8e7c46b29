// The gun screen: the gun on display on a stage between two arrows, its three statistic bars
// beside it, the price under it, the coin balance, buy or next, back, and the two panels that
// answer a purchase. The guns come from assets/guns.json, in gun index order.

#include <string>

#include "ads/banner_components.h"
#include "ads/frequent_interstitial.h"
#include "content/assets.h"
#include "content/edge_pins.h"
#include "content/scene_builders.h"
#include "content/screen_parts.h"
#include "content/tutorial_overlay.h"
#include "content/ui_kit.h"
#include "game/gun_selection.h"
#include "game/gun_selection_tutorial.h"
#include "game/gun_states.h"

namespace content {

namespace {

constexpr engine::Color kGunMetal{0.42f, 0.45f, 0.47f, 1};
constexpr engine::Color kDim{0, 0, 0, 0.6f};

engine::Object& AddGun(engine::Object& stage, int index, const GunEntry& entry) {
    engine::Object& gun = stage.scene().CreateObject(entry.name, &stage);
    auto& rect = gun.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    AddLabel(gun, "Name", entry.name, {{0, 135}, {600, 60}}, 40).alignment =
        engine::TextAlignment::MiddleCenter;
    AddImage(gun, "Model", {{0, -20}, {520, 220}}, kGunMetal, "gun_" + std::to_string(index));
    auto& states = gun.AddComponent<game::GunStates>();
    states.Gunprice = entry.price;
    states.Damage = entry.damage;
    states.Accuracy = entry.accuracy;
    states.Firerate = entry.fireRate;
    return gun;
}

// A labelled bar; returns its fill.
engine::Ref<engine::Image> AddStatBar(engine::Object& parent, const std::string& name,
                                      const std::string& caption, float y) {
    // Caption and bar hang around y: for y = 70 the caption spans 76 to 112 and the bar's back 43
    // to 69, which leaves a gap of 7.
    AddLabel(parent, name + "Label", caption, {{0, y + 24}, {320, 36}}, 26).alignment =
        engine::TextAlignment::MiddleLeft;
    AddImage(parent, name + "Back", {{0, y - 14}, {320, 26}}, palette::kBarBack);
    // Added after the back so that it draws over it, and 8 smaller both ways, which leaves a rim
    // of 4 all round.
    auto& fill = AddImage(parent, name, {{0, y - 14}, {312, 18}}, palette::kBarFill, "bar");
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    return fill.ref<engine::Image>();
}

// A full-screen dimmed panel with a message box and a button that closes it, built hidden.
// Interstitials at a steady rhythm while the player browses the guns, each after a countdown
// on a strip along the bottom of the screen.
void AddFrequentInterstitial(engine::Object& canvas) {
    engine::Object& strip =
        AddPanel(canvas, "FrequentAdPanel", {{0, -245}, {690, 50}}, palette::kPanel);
    auto& countdown = AddLabel(strip, "CountDown", "", {{0, 0}, {680, 46}}, 32);
    auto& frequent = canvas.AddComponent<Halvane::Ads::FrequentInterstitial>();
    frequent.panelToShow = strip.ref();
    frequent.text = countdown.ref<engine::Text>();
    strip.SetActive(false);
}

// A full-screen dimmed panel with a message box and a button that closes it, built hidden.
engine::Object& AddMessagePanel(engine::Object& canvas, const std::string& name,
                                const std::string& title, const std::string& message) {
    engine::Object& panel = AddFullPanel(canvas, name, kDim);
    engine::Object& box = AddPanel(panel, "Box", {{0, 0}, {640, 340}}, palette::kPanel);
    AddLabel(box, "Title", title, {{0, 100}, {600, 80}}, 56).alignment =
        engine::TextAlignment::MiddleCenter;
    AddLabel(box, "Message", message, {{0, 10}, {600, 60}}, 28).alignment =
        engine::TextAlignment::MiddleCenter;
    // The handler holds a ref and looks the panel up at each press, so a press after the panel is
    // gone does nothing.
    AddButton(box, "Close" + name, "OK", {{0, -100}, {220, 80}}, [panel = panel.ref()] {
        if (engine::Object* shown = panel.Get()) shown->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

}  // namespace

void BuildGunSelection(engine::Scene& scene) {
    AddAnalyticsManager(scene);
    AddLowMemoryDialog(scene);
    const auto guns = LoadGunTable();
    const MenuTable audio = LoadMenuTable();

    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddFullPanel(canvas, "Backdrop", palette::kBackdrop);
    AddBannerBacking(canvas);
    auto& screen = canvas.AddComponent<game::GunSelection>();
    screen.Music = AddAudio(scene, "Music", audio.musicClip, audio.musicVolume, Playback::Looped)
                       .ref<engine::AudioSource>();
    screen.Sound = AddAudio(scene, "Sound", audio.soundClip, audio.soundVolume, Playback::OnDemand)
                       .ref<engine::AudioSource>();

    // The top banner takes the top of the screen: the title pinned to the top moves down by all
    // of its room and the gun and its stats, placed from the centre, by half, so the title stays
    // clear of both the banner and the gun.
    canvas.AddComponent<Halvane::Ads::ShowBanner>();
    engine::Object& content = AddFullPanel(canvas, "GunContent", {0, 0, 0, 0});
    content.GetComponent<engine::Image>()->raycastTarget = false;
    content.AddComponent<Halvane::Ads::BannerSpaceObject>();
    auto& title = AddLabel(content, "Title", "CHOOSE YOUR GUN", {{-100, 316}, {760, 60}}, 48);
    title.alignment = engine::TextAlignment::MiddleCenter;
    PinToTop(title.object());
    screen.TotalScore = AddCoinLabel(canvas);

    engine::Object& stage =
        AddPanel(content, "GunStage", {{-200, 70}, {660, 340}}, palette::kPanel);
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) {
        screen.Guns.push_back(AddGun(stage, i, guns[static_cast<std::size_t>(i)]).ref());
    }
    AddButton(content, "ArrowBack", "<", {{-580, 70}, {90, 140}},
              Call(screen, &game::GunSelection::ArrowBack));
    AddButton(content, "arrownext", ">", {{180, 70}, {90, 140}},
              Call(screen, &game::GunSelection::arrownext));
    // The price stays put: under the gun's lowest place, above the countdown strip.
    auto& price = AddLabel(canvas, "Gunprice", "", {{-200, -185}, {660, 60}}, 40);
    price.alignment = engine::TextAlignment::MiddleCenter;
    screen.Gunprice = price.ref<engine::Text>();

    engine::Object& stats = AddPanel(content, "Stats", {{430, 70}, {380, 340}}, palette::kPanel);
    AddLabel(stats, "Title", "STATS", {{0, 140}, {340, 50}}, 36).alignment =
        engine::TextAlignment::MiddleCenter;
    screen.Damage = AddStatBar(stats, "Damage", "DAMAGE", 70);
    screen.Accuracy = AddStatBar(stats, "Accuracy", "ACCURACY", -20);
    screen.Firerate = AddStatBar(stats, "Firerate", "FIRE RATE", -110);

    engine::Button& back = AddButton(canvas, "Back", "BACK", {{-470, -300}, {240, 80}},
                                     Call(screen, &game::GunSelection::Back));
    // Buy and next share a place: the screen shows one of them.
    screen.buyButton = AddButton(canvas, "Buy", "BUY", {{470, -300}, {240, 80}},
                                 Call(screen, &game::GunSelection::Buy))
                           .object()
                           .ref();
    screen.NextButton = AddButton(canvas, "Next", "NEXT", {{470, -300}, {240, 80}},
                                  Call(screen, &game::GunSelection::Next))
                            .object()
                            .ref();

    AddFrequentInterstitial(canvas);

    // Last, so that they lie over everything else.
    screen.PurchasedPanel =
        AddMessagePanel(canvas, "PurchasedPanel", "PURCHASED", "The gun is yours: take it on!")
            .ref();
    screen.Insufficientcoinspanel =
        AddMessagePanel(canvas, "Insufficientcoinspanel", "NOT ENOUGH COINS",
                        "Complete levels to earn coins.")
            .ref();

    // Over the screen and its panels: the first visit's tutorial.
    auto& tutorial = canvas.AddComponent<game::GunSelectionTutorial>();
    tutorial.view = AddTutorialOverlay(scene).ref<Halvane::Tutorial::TutorialView>();
    tutorial.buyButton = screen.buyButton;
    tutorial.nextButton = screen.NextButton;
    tutorial.exitButton = back.object().ref();
}

}  // namespace content
