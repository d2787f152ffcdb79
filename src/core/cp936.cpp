/*
 * Both walks start at the first byte, since a byte's role depends on those before it.
 */
#include "core/cp936.h"

namespace tolvandrick::cp936 {

bool endsInLoneLead(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        // Bytes 81 81 make one character: the walk steps from 0 to 2 and never stops here.
        if (i + 1 == text.size()) return isLeadByte(static_cast<std::uint8_t>(text[i]));
    }
    return false;
}

std::bitset<256> realBackslashes(std::string_view text) {
    std::bitset<256> real;
    // The cut keeps i + 1 at 255 or below, inside the bitset.
    const std::string_view looked = text.substr(0, 255);
    for (std::size_t i = 0; i < looked.size(); i += characterLength(looked, i)) {
        if (looked[i] == '\\') real.set(i + 1);
    }
    return real;
}

}  // namespace tolvandrick::cp936
