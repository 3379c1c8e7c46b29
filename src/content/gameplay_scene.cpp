// The gameplay screen: the hunting ground, the first-person player, the animals of every species
// as templates, one level template per row of assets/levels.json, the heads-up display, the
// on-screen controls and the hunt's panels, all wired to the hunt manager.
//
// How a driver finds things: GameManage::GamePlay is the hunt manager, with every panel; the
// player is the object named "Player" (its view camera the child "ViewCamera", tagged as the main
// camera); live animals are the active DamageManagers, each zone a tagged collider under it.

#include <map>
#include <memory>
#include <string>

#include "ads/banner_components.h"
#include "content/animals.h"
#include "content/assets.h"
#include "content/level_objects.h"
#include "content/level_panel_ads.h"
#include "content/loading_panel.h"
#include "content/scene_builders.h"
#include "content/scenes.h"
#include "content/screen_parts.h"
#include "content/ui_kit.h"
#include "content/world_builder.h"
#include "game/game_manage.h"
#include "game/gun_selection.h"
#include "game/input_control.h"
#include "game/level_state.h"
#include "game/saved_progress.h"
#include "game/scene_flow.h"
#include "platform/fps_kit.h"
#include "platform/touch_controls.h"
#include "world/anim_smooth_move.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr engine::Color kClear{0, 0, 0, 0};
constexpr engine::Color kShade{0, 0, 0, 0.55f};
constexpr engine::Color kBanner{0.75f, 0.12f, 0.1f, 0.9f};
// The minimap's corner of the screen, and the height it looks down from.
constexpr engine::Rect kMiniMapViewport{{0.8f, 0.64f}, {0.18f, 0.32f}};
constexpr float kMiniMapHeight = 70;
// The slot that the first-person kit grants with every gun.
constexpr int kSidearmSlot = 2;

// Interface pieces that must not catch the pointer (the crosshair, frames, banners' labels).
engine::Image& AddDecal(engine::Object& parent, const std::string& name, Place place,
                        engine::Color color, const std::string& sprite = {}) {
    auto& image = AddImage(parent, name, place, color, sprite);
    image.raycastTarget = false;
    return image;
}

engine::Text& AddCentredLabel(engine::Object& parent, const std::string& name,
                              const std::string& text, Place place, int fontSize) {
    auto& label = AddLabel(parent, name, text, place, fontSize);
    label.alignment = engine::TextAlignment::MiddleCenter;
    return label;
}

engine::Object& Named(engine::Button& button, const std::string& name) {
    button.object().SetName(name);
    return button.object();
}

std::vector<fps_kit::PlayerWeapons::Weapon> WeaponOrder(const std::vector<GunEntry>& guns) {
    int slots = kSidearmSlot + 1;
    for (const GunEntry& gun : guns) slots = std::max(slots, gun.slot + 1);
    std::vector<fps_kit::PlayerWeapons::Weapon> order(static_cast<std::size_t>(slots));
    order[kSidearmSlot].name = "Pistol";
    for (const GunEntry& gun : guns) {
        if (gun.slot >= 0) order[static_cast<std::size_t>(gun.slot)].name = gun.name;
    }
    return order;
}

// A rifle in the lower right of the view, from primitives; drawn only, never hit.
void AddWeaponModel(engine::Object& view) {
    engine::Object& weapon = view.CreateChild("Weapon");
    weapon.transform().localPosition = {0.22f, -0.22f, 0.45f};
    const engine::Material wood{{0.42f, 0.27f, 0.14f, 1}, {}, {}};
    const engine::Material steel{{0.2f, 0.2f, 0.22f, 1}, {}, {}};
    auto part = [&](const char* name, std::shared_ptr<const engine::Mesh> mesh, Vector3 at,
                    Vector3 tilt, const engine::Material& look) {
        engine::Object& object = weapon.CreateChild(name);
        object.transform().localPosition = at;
        object.transform().localRotation = engine::Quaternion::FromEuler(tilt);
        // Held in front of the eye, its shadow would fall across the hunter's own view.
        object.AddComponent<engine::MeshRenderer>(std::move(mesh), look).castShadows = false;
    };
    part("Stock", engine::Mesh::Box({0.06f, 0.1f, 0.35f}), {0, -0.02f, -0.12f}, {}, wood);
    part("Barrel", engine::Mesh::Cylinder(0.018f, 0.6f, 10), {0, 0.02f, 0.3f}, {90, 0, 0}, steel);
    part("Scope", engine::Mesh::Cylinder(0.025f, 0.22f, 10), {0, 0.08f, 0.08f}, {90, 0, 0}, steel);
}

struct Hud {
    engine::Object* canvas = nullptr;
    engine::Ref<engine::Object> whiteCross, redCross, onButton, offButton;
};

Hud BuildHud(engine::Scene& scene, game::GameManage& hunt) {
    Hud hud;
    engine::Object& canvas = AddCanvas(scene, "FpsCanvas", 1);
    hud.canvas = &canvas;
    hunt.FpsCanvas = canvas.ref();
    AddDecal(canvas, "CounterBack", {{0, 318}, {220, 64}}, kShade);
    auto& killed = AddLabel(canvas, "KillAnimals", "0", {{-45, 318}, {90, 60}}, 44);
    killed.alignment = engine::TextAlignment::MiddleRight;
    hunt.KillAnimals = killed.ref<engine::Text>();
    auto& target = AddLabel(canvas, "TotalAimal", "/0", {{45, 318}, {90, 60}}, 44);
    target.alignment = engine::TextAlignment::MiddleLeft;
    hunt.TotalAimal = target.ref<engine::Text>();
    AddButton(canvas, std::string(kPauseOperation), "II", {{-580, 310}, {90, 90}},
              Call(hunt, &game::GameManage::Pause));
    hud.whiteCross =
        AddDecal(canvas, "whiteCross", {{0, 0}, {56, 56}}, {1, 1, 1, 0.9f}, "crosshair_white")
            .object()
            .ref();
    engine::Object& red =
        AddDecal(canvas, "RedCross", {{0, 0}, {56, 56}}, {1, 0.15f, 0.1f, 1}, "crosshair_red")
            .object();
    red.SetActive(false);
    hud.redCross = red.ref();
    return hud;
}

void BuildTouchCanvas(engine::Scene& scene, game::GameManage& hunt) {
    engine::Object& canvas = AddCanvas(scene, "TouchCanvas", 0);
    hunt.TouchCanvas = canvas.ref();
    const engine::Color control{1, 1, 1, 0.25f};
    // Each image is the area a finger drives: the host routes fingers to its on-screen control,
    // which feeds the touch-controls layer through the binding table ("touch:movex", ...).
    const auto drive = [](engine::Image& image, touch_controls::ControlKind kind, const char* code,
                          const char* yCode = "", float radius = 0) {
        auto& driven = image.object().AddComponent<touch_controls::OnScreenControl>();
        driven.kind = kind;
        driven.code = code;
        driven.yCode = yCode;
        driven.radius = radius;
    };
    using enum touch_controls::ControlKind;
    drive(AddImage(canvas, "MoveStick", {{-480, -190}, {240, 240}}, control, "stick_base"), Stick,
          "touch:movex", "touch:movey");
    // A thumb swept this far from where it landed turns at full speed.
    constexpr float kLookRadius = 110;
    drive(AddImage(canvas, "LookPad", {{180, -60}, {500, 420}}, {1, 1, 1, 0.04f}, "look_pad"), Pad,
          "touch:lookx", "touch:looky", kLookRadius);
    drive(AddImage(canvas, "FireButton", {{520, -170}, {170, 170}}, {1, 0.3f, 0.2f, 0.45f},
                   "button_fire"),
          Button, "touch:fire");
    drive(AddImage(canvas, "JumpButton", {{560, 10}, {110, 110}}, control, "button_jump"), Button,
          "touch:jump");
    drive(AddImage(canvas, "CrouchButton", {{370, -270}, {110, 110}}, control, "button_crouch"),
          Button, "touch:crouch");
    drive(AddImage(canvas, "ZoomButton", {{440, 40}, {100, 100}}, control, "button_zoom"), Button,
          "touch:zoom");
}

engine::Object& AddFramePanel(engine::Object& canvas) {
    // Ref units of the minimap's viewport, for its frame.
    const Vector2 size{kMiniMapViewport.size.x * kReferenceResolution.x,
                       kMiniMapViewport.size.y * kReferenceResolution.y};
    const Vector2 centre{
        (kMiniMapViewport.min.x + kMiniMapViewport.size.x / 2 - 0.5f) * kReferenceResolution.x,
        (kMiniMapViewport.min.y + kMiniMapViewport.size.y / 2 - 0.5f) * kReferenceResolution.y};
    engine::Object& frame = AddDecal(canvas, "Panel", {centre, size}, kClear).object();
    const engine::Color edge{0.1f, 0.1f, 0.08f, 0.9f};
    constexpr float kEdge = 6;
    AddDecal(frame, "Top", {{0, size.y / 2}, {size.x + kEdge, kEdge}}, edge);
    AddDecal(frame, "Bottom", {{0, -size.y / 2}, {size.x + kEdge, kEdge}}, edge);
    AddDecal(frame, "Left", {{-size.x / 2, 0}, {kEdge, size.y + kEdge}}, edge);
    AddDecal(frame, "Right", {{size.x / 2, 0}, {kEdge, size.y + kEdge}}, edge);
    return frame;
}

void BuildPanels(engine::Scene& scene, game::GameManage& hunt,
                 const std::vector<LevelEntry>& levels) {
    engine::Object& canvas = AddCanvas(scene, "GameCanvas", 2);
    hunt.Panel = AddFramePanel(canvas).ref();

    // Shot banners: tapping one hides both at once.
    auto banner = [&](const char* name, const char* caption, float y) {
        engine::Object& object =
            Named(AddButton(canvas, "OffShotText", caption, {{0, y}, {420, 80}},
                            Call(hunt, &game::GameManage::OffShotText)),
                  name);
        object.GetComponent<engine::Image>()->color = kBanner;
        object.SetActive(false);
        return object.ref();
    };
    hunt.HeadShotImage = banner("HeadShotImage", "HEAD SHOT!", 180);
    hunt.bodyShotImage = banner("bodyShotImage", "BODY SHOT!", 180);

    engine::Object& complete =
        AddCentredLabel(canvas, "LevelCompleteText", "LEVEL COMPLETED", {{0, 60}, {900, 130}}, 80)
            .object();
    complete.SetActive(false);
    hunt.LevelCompleteText = complete.ref();

    // Instructions: the level's goal and a picture of its quarry.
    engine::Object& instructions = AddFullPanel(canvas, "InstructionPanel", kShade);
    AddPanel(instructions, "Card", {{0, 0}, {760, 520}}, palette::kPanel);
    AddCentredLabel(instructions, "Title", "YOUR HUNT", {{0, 210}, {700, 80}}, 56);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::Object& picture =
            AddDecal(instructions, "AnimalImage " + std::to_string(i), {{0, 50}, {260, 200}},
                     {1, 1, 1, 1}, "animal_" + levels[i].species)
                .object();
        picture.SetActive(false);
        hunt.AnimalImages.push_back(picture.ref());
        hunt.Instructions.push_back(levels[i].instruction);
    }
    hunt.InstructionText =
        AddCentredLabel(instructions, "InstructionText", "", {{0, -110}, {700, 70}}, 40)
            .ref<engine::Text>();
    AddButton(instructions, "LevelStart", "START", {{0, -205}, {300, 90}},
              Call(hunt, &game::GameManage::LevelStart));
    // Left shown (the hunt opens on it anyway), so that it already covers the heads-up display
    // in the frame the scene takes over, before the hunt's first frame.
    hunt.InstructionPanel = instructions.ref();

    engine::Object& pause = AddFullPanel(canvas, "PausePanel", kShade);
    AddPanel(pause, "Card", {{0, 0}, {560, 560}}, palette::kPanel);
    AddCentredLabel(pause, "Title", "PAUSED", {{0, 220}, {500, 80}}, 60);
    // A gleam under the title that slides across the card on real time, so it moves while the
    // paused hunt stands still.
    auto& gleam = AddDecal(pause, "Gleam", {{-250, 170}, {60, 6}}, {1, 0.85f, 0.4f, 0.9f});
    auto& slide = gleam.object().AddComponent<Halvane::Quality::AnimSmoothMove>();
    slide.tfObject =
        gleam.object().GetComponent<engine::RectTransform>()->ref<engine::RectTransform>();
    slide.speed = 100;
    slide.insialPosition = -250;
    AddButton(pause, "resume", "RESUME", {{0, 100}, {320, 80}},
              Call(hunt, &game::GameManage::resume));
    AddButton(pause, "restart", "RESTART", {{0, 0}, {320, 80}},
              Call(hunt, &game::GameManage::restart));
    AddButton(pause, "Resst", "RESET", {{0, -100}, {320, 80}},
              Call(hunt, &game::GameManage::Resst));
    AddButton(pause, "Home", "HOME", {{0, -200}, {320, 80}}, Call(hunt, &game::GameManage::Home));
    pause.SetActive(false);
    hunt.PausePanel = pause.ref();

    engine::Object& done = AddFullPanel(canvas, "CompletePanel", kShade);
    AddPanel(done, "Card", {{0, 0}, {760, 560}}, palette::kPanel);
    AddCentredLabel(done, "Title", "LEVEL COMPLETE", {{0, 220}, {700, 80}}, 60);
    AddLabel(done, "RewardCaption", "REWARD", {{-120, 110}, {220, 60}}, 36);
    hunt.Levelreward =
        AddLabel(done, "Levelreward", "0", {{120, 110}, {220, 60}}, 40).ref<engine::Text>();
    AddImage(done, "Coin", {{-40, 30}, {48, 48}}, {0.95f, 0.78f, 0.2f, 1}, "coin");
    hunt.TotalScore =
        AddLabel(done, "TotalScore", "0", {{90, 30}, {200, 60}}, 40).ref<engine::Text>();
    AddButton(done, "NextLevel", "NEXT", {{0, -80}, {320, 80}},
              Call(hunt, &game::GameManage::NextLevel));
    AddButton(done, "restart", "RESTART", {{-180, -190}, {300, 80}},
              Call(hunt, &game::GameManage::restart));
    AddButton(done, "Home", "HOME", {{180, -190}, {300, 80}}, Call(hunt, &game::GameManage::Home));
    done.SetActive(false);
    hunt.CompletePanel = done.ref();

    engine::Object& fail = AddFullPanel(canvas, "FailPanel", kShade);
    AddPanel(fail, "Card", {{0, 0}, {700, 420}}, palette::kPanel);
    AddCentredLabel(fail, "Title", "LEVEL FAILED", {{0, 130}, {640, 80}}, 60);
    AddButton(fail, "restart", "RESTART", {{-160, -80}, {280, 80}},
              Call(hunt, &game::GameManage::restart));
    AddButton(fail, "Home", "HOME", {{160, -80}, {280, 80}}, Call(hunt, &game::GameManage::Home));
    fail.SetActive(false);
    hunt.FailPanel = fail.ref();
    AddLevelPanelAds(done, fail, *hunt.TotalScore.Get());

    // Last, so that it covers everything once shown.
    hunt.LoadingPanel =
        AddLoadingPanel(canvas, game::kGamePlayScene, PanelShown::Hidden).object().ref();
}

}  // namespace

void BuildGamePlay(engine::Scene& scene) {
    const auto levels = LoadLevelTable();
    const auto guns = LoadGunTable();
    const auto speciesTable = LoadSpeciesTable();
    const WorldTable world = LoadWorldTable();

    AddAnalyticsManager(scene);
    AddLowMemoryDialog(scene);
    // The menus' top banner is withdrawn for the hunt.
    scene.CreateObject("NoTopBanner").AddComponent<Halvane::Ads::HideBanner>();
    // Before the player: its start is where the player is placed, ahead of the kit's first frame.
    auto& hunt = scene.CreateObject("GameManage").AddComponent<game::GameManage>();

    // A stop asked for ends the build between its steps; the engine then drops the scene.
    const engine::Application& application = scene.runtime().application();
    const BuiltWorld ground = BuildWorld(scene, world);
    if (application.StopRequested()) return;
    hunt.AnimalSpawnpoint = ground.spawnPoints;
    hunt.PlayerPos = ground.playerStarts;

    // One template per species hunted, shared by the levels that hunt it.
    std::map<std::string, SpeciesTemplates> species;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (application.StopRequested()) return;
        const LevelEntry level = levels[i];
        const SpeciesEntry& entry = FindSpecies(speciesTable, level.species);
        if (!species.contains(entry.name)) species.emplace(entry.name, MakeSpeciesTemplates(entry));
        const engine::Template animal = species.at(entry.name).animal;
        hunt.Levels.emplace_back("Level" + std::to_string(i),
                                 [level, animal](engine::Object& root) {
                                     auto& state = root.AddComponent<game::LevelState>();
                                     state.TotalKillingAnimals = level.animals;
                                     state.LevelScore = level.reward;
                                     state.Animal = animal;
                                 });
    }

    // The first-person player: health, walker, weapons and the input component, with the view
    // camera as a child.
    engine::Object& player = scene.CreateObject("Player");
    auto& body = player.AddComponent<fps_kit::FPSPlayer>();
    auto& walker = player.AddComponent<fps_kit::FPSRigidBodyWalker>();
    auto& weapons = player.AddComponent<fps_kit::PlayerWeapons>();
    auto& input = player.AddComponent<game::InputControl>();
    engine::Object& view = player.CreateChild("ViewCamera");
    view.SetTag(engine::Camera::kMainTag);
    auto& camera = view.AddComponent<engine::Camera>();
    camera.farClip = 600;
    AddWeaponModel(view);
    walker.viewCamera = view.ref();
    weapons.weaponOrder = WeaponOrder(guns);
    weapons.chosenGun = [] { return game::GunSelection::CheckGun.get(); };
    input.cam = camera.ref<engine::Camera>();
    body.onDeath().AddAuthoredListener([] {
        if (game::GameManage* manager = game::GameManage::GamePlay.Get()) {
            manager->LevelFail();
        } else {
            engine::LogError("The player died with no hunt manager to fail the level");
        }
    });
    hunt.fpsplayer = player.ref();
    // The level the hunt manager makes, as it reads it; its decoration is generated while the
    // scene wakes, behind the loading panel, so the hunt's first frame has none of that work.
    const int selected = scene.runtime().preferences().GetInt(game::progress::kSelectedLevel);
    if (selected >= 0 && selected < static_cast<int>(levels.size())) {
        AddLevelObjects(scene, static_cast<std::size_t>(selected), ground.terrain, player.ref());
    }
    hunt.player = player.ref();
    hunt.fpscam = camera.ref<engine::Camera>();

    // The minimap looks straight down from above the point the hunt moves it to.
    engine::Object& minimap = scene.CreateObject("MiniCam");
    engine::Object& mapView = minimap.CreateChild("MiniCamera");
    mapView.transform().localPosition = {0, kMiniMapHeight, 0};
    mapView.transform().localRotation = engine::Quaternion::FromEuler(90, 0, 0);
    auto& mapCamera = mapView.AddComponent<engine::Camera>();
    mapCamera.viewport = kMiniMapViewport;
    mapCamera.depth = 1;
    mapCamera.fieldOfView = 50;
    mapCamera.farClip = kMiniMapHeight * 2;
    hunt.MiniCam = minimap.ref();

    hunt.Music = AddAudio(scene, "Music", world.musicClip, world.musicVolume, Playback::Looped)
                     .ref<engine::AudioSource>();
    hunt.Sound = AddAudio(scene, "Sound", world.soundClip, world.soundVolume, Playback::Looped)
                     .ref<engine::AudioSource>();
    hunt.Goodshot = AddAudio(scene, "Goodshot", world.goodShotClip, 1.0f, Playback::OnDemand)
                        .ref<engine::AudioSource>();

    if (application.StopRequested()) return;
    BuildTouchCanvas(scene, hunt);
    const Hud hud = BuildHud(scene, hunt);
    input.whiteCross = hud.whiteCross;
    input.RedCross = hud.redCross;
    // Auto-fire: OnBtn turns it on and shows while it is off; the input component sets which.
    // Wholly inside the reference screen, under the pause button.
    input.OnBtn = Named(AddButton(*hud.canvas, "AutofireOn", "AUTO: OFF", {{-525, 200}, {200, 70}},
                                  Call(input, &game::InputControl::AutofireOn)),
                        "OnBtn")
                      .ref();
    input.OffBtn = Named(AddButton(*hud.canvas, "AutofireOff", "AUTO: ON", {{-525, 200}, {200, 70}},
                                   Call(input, &game::InputControl::AutofireOff)),
                         "OffBtn")
                       .ref();
    BuildPanels(scene, hunt, levels);
}

}  // namespace content
