/*
 * Carries a chosen character index between scenes in state kept for the run. The selection screen
 * stores its index when it starts and again before loading gameplay, where Charactergame reads it
 * on its first frame and activates the model at that position.
 */
#include "game/character_selection.h"

#include <optional>

#include "game/scene_flow.h"

namespace game {

namespace {
engine::PerRun<engine::Ref<CharacterSelection>> gSelectcharacter;
engine::PerRun<std::optional<int>> gSelectedCharacter;
}  // namespace

engine::Ref<CharacterSelection> CharacterSelection::Selectcharacter() {
    return gSelectcharacter.get();
}
int CharacterSelection::SelectedCharacter() {
    // 0 is also a real index; HasSelection tells it from no choice.
    return gSelectedCharacter.get().value_or(0);
}
bool CharacterSelection::HasSelection() {
    return gSelectedCharacter.get().has_value();
}

void CharacterSelection::OnFirstFrame() {
    gSelectcharacter = ref<CharacterSelection>();
    gSelectedCharacter = Character;
}

void CharacterSelection::next() {
    // The choice may have changed since the screen started.
    gSelectedCharacter = Character;
    LoadSceneNow(kGamePlayScene);
}

void Charactergame::OnFirstFrame() {
    if (!CharacterSelection::HasSelection()) return;
    const int index = CharacterSelection::SelectedCharacter();
    if (index < 0 || index >= static_cast<int>(Player.size())) {
        engine::LogError("No character model " + std::to_string(index) + " to show");
        return;
    }
    // An index in range whose reference is empty shows nothing.
    if (auto* model = Player[static_cast<std::size_t>(index)].Get()) model->SetActive(true);
}

}  // namespace game
