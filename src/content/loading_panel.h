#pragma once
// The loading panel that several screens carry: a full-screen panel with a bar and a percentage,
// driven by the game's Loading component. Built hidden unless asked, as screens show it when they
// leave.

#include <string>

#include "game/loading.h"

namespace content {

enum class PanelShown { Hidden, Shown };
game::Loading& AddLoadingPanel(engine::Object& canvas, const std::string& nextScene,
                               PanelShown shown);

}  // namespace content
