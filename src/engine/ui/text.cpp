/*
 * Estimates a label's size by counting characters and newlines in one pass.
 */
#include "engine/ui/text.h"

#include <algorithm>

namespace engine {

Vector2 Text::PreferredSize() const {
    if (text_.empty()) return {};
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (const char byte : text_) {
        if (byte == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80) continue;
        longest = std::max(longest, ++current);
    }
    const auto size = static_cast<float>(fontSize);
    // At font size 14, lines of 2 and 4 characters give 4 × 14 × 0.5 = 28 wide and 2 × 14 = 28
    // high.
    return {static_cast<float>(longest) * size * 0.5f, static_cast<float>(lines) * size};
}

}  // namespace engine
