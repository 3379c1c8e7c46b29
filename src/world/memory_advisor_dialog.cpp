/*
 * Shows the low-memory panel when the state turns critical, and keeps the measurements coming
 * while the dialog is enabled. Its repeating call asks the advisor to measure; a change comes back
 * through the listener added in OnEnabled and may open the panel. OnDisabled undoes both the
 * listener and the call.
 */
#include "world/memory_advisor_dialog.h"

#include <string>

namespace Halvane::Quality {

void MemoryAdvisorDialog::OnEnabled() {
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    MemoryAdvisor::AddOnMemoryStateChanged(
        this,
        [self = ref<MemoryAdvisorDialog>()](MemoryAdvisor::MemoryState state, std::int64_t avlRam) {
            if (MemoryAdvisorDialog* dialog = self.Get()) dialog->MemoryStateChanged(state, avlRam);
        });
    // The state may have turned critical while no dialog was listening (between two screens).
    if (advisor && advisor->memoryState == MemoryAdvisor::MemoryState::Critical) {
        ShowPanel(advisor->avlRamMb);
    }
    // Runs on unscaled time, so measuring goes on while the game is frozen. The callback holds a
    // bare this, which is why OnDisabled has to cancel it.
    CallAfterUnscaled(
        kMeasureEvery,
        [this] {
            if (!IsActiveAndEnabled()) return;
            if (MemoryAdvisor* measured = MemoryAdvisor::Instance()) {
                measured->CalculateMemoryState();
            }
        },
        kMeasureEvery);
}

void MemoryAdvisorDialog::OnDisabled() {
    MemoryAdvisor::RemoveOnMemoryStateChanged(this);
    CancelCalls();
}

void MemoryAdvisorDialog::MemoryStateChanged(MemoryAdvisor::MemoryState state,
                                             std::int64_t avlRam) {
    // The figure arrives in bytes and is cut to whole megabytes for the log. Leaving the critical
    // state does not hide the panel.
    if (state == MemoryAdvisor::MemoryState::Critical) ShowPanel(avlRam / (std::int64_t{1} << 20));
}

void MemoryAdvisorDialog::ShowPanel(std::int64_t availableMb) {
    engine::Object* shown = panel.Get();
    if (!shown || shown->activeSelf()) return;
    engine::LogInfo("MemoryAdvisorDialog: memory is critical (" + std::to_string(availableMb) +
                    " MB available); the low-memory panel is shown");
    shown->SetActive(true);
}

void MemoryAdvisorDialog::OnOkBtnClicked() {
    engine::LogInfo("MemoryAdvisorDialog: the player quits for want of memory");
    runtime().application().Quit();
}

}  // namespace Halvane::Quality
