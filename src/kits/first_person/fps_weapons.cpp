/*
 * Grants the player's weapon slots and moves the current one between them. The first frame hands
 * out a loadout based on the chosen gun; later frames turn the input fields into selections. Both
 * routes end in SelectWeapon, which refuses slots out of range or not owned, so callers may pass
 * it unchecked numbers, including the -1 that means no slot.
 */
#include <array>
#include <string>

#include "kits/first_person/input_fields.h"
#include "platform/fps_kit.h"

namespace fps_kit {

int PlayerWeapons::SecondSlotFor(int chosenGun) {
    // Gun index on the gun screen → the weapon order's slot that holds the same gun.
    constexpr std::array<int, 4> kSecondSlot{5, 4, 6, 3};
    if (chosenGun < 0 || chosenGun >= static_cast<int>(kSecondSlot.size())) return -1;
    return kSecondSlot[static_cast<std::size_t>(chosenGun)];
}

// A refusal changes nothing. Selecting the slot that is already current still appends to
// selections_.
bool PlayerWeapons::SelectWeapon(int slot) {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return false;
    if (!weaponOrder[static_cast<std::size_t>(slot)].have) return false;
    currentWeapon = slot;
    selections_.push_back(slot);
    return true;
}

void PlayerWeapons::Grant(int slot) {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) {
        engine::LogError("PlayerWeapons: no weapon slot " + std::to_string(slot) + " of " +
                         std::to_string(weaponOrder.size()));
        return;
    }
    weaponOrder[static_cast<std::size_t>(slot)].have = true;
    SelectWeapon(slot);
}

void PlayerWeapons::OnFirstFrame() {
    // A scene whose first weapon is already owned carries its own loadout.
    if (!weaponOrder.empty() && weaponOrder.front().have) return;
    // Without a chosenGun callback gun 0 is assumed, which gives slot 5. Grant also selects, so
    // the second gun is granted last to end up in hand.
    const int second = SecondSlotFor(chosenGun ? chosenGun() : 0);
    if (second < 0) return;
    Grant(2);
    Grant(second);
}

int PlayerWeapons::NextOwned(int direction) const {
    const int count = static_cast<int>(weaponOrder.size());
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the slot non-negative: with 4 slots, one step back from 0 gives -1,
        // then 3.
        const int slot = ((currentWeapon + direction * step) % count + count) % count;
        if (slot != currentWeapon && weaponOrder[static_cast<std::size_t>(slot)].have) return slot;
    }
    return -1;
}

void PlayerWeapons::OnLateFrame() {
    const InputFields* input = kits::FindInputFields(object());
    if (!input || kits::IsRestarting(object())) return;
    const std::array<bool, 10> slotKeys{input->selectWeap0Press, input->selectWeap1Press,
                                        input->selectWeap2Press, input->selectWeap3Press,
                                        input->selectWeap4Press, input->selectWeap5Press,
                                        input->selectWeap6Press, input->selectWeap7Press,
                                        input->selectWeap8Press, input->selectWeap9Press};
    // With several keys down in one frame, the highest owned slot wins.
    for (std::size_t slot = 0; slot < slotKeys.size(); ++slot) {
        if (slotKeys[slot]) SelectWeapon(static_cast<int>(slot));
    }
    int direction = 0;
    if (input->selectNextPress || input->mouseWheel > 0) direction = 1;
    // Previous overrides next when both are pressed.
    if (input->selectPrevPress || input->mouseWheel < 0) direction = -1;
    if (direction != 0) SelectWeapon(NextOwned(direction));
}

}  // namespace fps_kit
