#pragma once
// The main menu's cross promotion: the controller, the promotion panel, and the more-apps page
// behind the "More games" button.

#include <string>

#include "platform/engine.h"

namespace content {

// The address of the downloaded more-apps list; empty: the scene's own (menu.json
// "moreAppsListUrl"). Set by the host before the main menu is built.
void SetMoreAppsUrlOverride(std::string url);

// The controller with its scene data (logOn, the built-in descriptor named by menu.json
// "crossPromoBuiltIn"), kept across loads. Made by the host before any service is reached, as
// the remote configuration, reached at start, may reach for it (the self-hosted loader) and would
// otherwise make a bare one.
void AddCrossPromoController(engine::Runtime& runtime);
void AddCrossPromotion(engine::Scene& scene, engine::Object& canvas);
// `moreButton` opens the page; the page's handler hides it until the list has an entry.
void AddMoreAppsPage(engine::Scene& scene, engine::Object& canvas, engine::Button& moreButton,
                     const std::string& listUrl);

}  // namespace content
