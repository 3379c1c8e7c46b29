/*
 * Changes scenes either directly through the runtime or by showing a loading panel whose Loading
 * component does the work.
 */
#include "game/scene_flow.h"

#include "game/loading.h"
#include "platform/engine.h"

namespace game {

void LoadSceneNow(const std::string& scene) {
    engine::Runtime::Current().LoadScene(scene);
}

void LoadThroughPanel(engine::Object* loadingPanel, const std::optional<std::string>& nextScene) {
    if (!loadingPanel) {
        engine::LogError("No loading panel to load " + nextScene.value_or("the next scene"));
        return;
    }
    // Inactive objects are included because the panel is activated only further down.
    auto* loading = loadingPanel->GetComponentInChildren<Loading>(engine::Inactive::Include);
    if (!loading) {
        engine::LogError("The panel '" + loadingPanel->name() + "' has no loading bar");
        return;
    }
    loadingPanel->SetActive(true);
    // Without a name, the authored one stays.
    if (nextScene) loading->nextScene = *nextScene;
}

}  // namespace game
