// The first scene: a loading bar that leads to the main menu. The backend initializer sits here,
// so the backend is up (and survives into every later scene) before the menu sends its first
// event, and with it the receiver of push messages; so does the remote configuration manager, so
// that remote values load from the start of every run, whichever service reads them first; and
// the launch counter. (The cross promotion's controller is made with the run:
// AddCrossPromoController.)

#include "backend/firebase_initializer.h"
#include "backend/firebase_messaging.h"
#include "content/loading_panel.h"
#include "content/scene_builders.h"
#include "content/ui_kit.h"
#include "device/close_on_idle.h"
#include "device/pref_listner.h"
#include "game/scene_flow.h"
#include "remote/remote_config_manager.h"
#include "remote/use_of_remote_config.h"

namespace content {

void BuildBoot(engine::Scene& scene) {
    scene.CreateObject("FirebaseInitializer")
        .AddComponent<Halvane::Firebase::FirebaseInitializer>();
    // Cloud messaging has an object of its own, kept across loads, so that a reward waiting for
    // its delay goes on through every screen, and so that a second initializer, made by a service
    // reached before this scene and removed with its whole object, can't take it along.
    engine::Object& messaging = scene.CreateObject("FirebaseMessaging");
    messaging.AddComponent<Halvane::Firebase::FirebaseMessaging>();
    scene.runtime().KeepAcrossLoads(messaging);
    scene.CreateObject("RemoteConfigManager")
        .AddComponent<Halvane::RemoteData::RemoteConfigManager>();
    // The Android side hears of every scene, and the game closes after six idle minutes, in
    // every screen from here on (both keep their objects across loads).
    scene.CreateObject("UseOfPrefListner").AddComponent<Halvane::UseOfPrefListner>();
    scene.CreateObject("CloseOnIdle").AddComponent<Halvane::CloseOnIdle>();
    scene.CreateObject("UseOfRemoteConfig").AddComponent<Halvane::RemoteData::UseOfRemoteConfig>();
    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddLoadingPanel(canvas, game::kMainMenuScene, PanelShown::Shown);
}

}  // namespace content
