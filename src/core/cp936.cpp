/*
 * Both walks step by whole characters from the first byte, since a byte's role depends on those
 * before it.
 */
#include "core/cp936.h"

namespace tolvandrick::cp936 {

bool endsInLoneLead(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        // A paired trail is stepped over, so reaching the last byte means it starts a character.
        if (i + 1 == text.size()) return isLeadByte(static_cast<std::uint8_t>(text[i]));
    }
    return false;
}

std::vector<bool> realBackslashes(std::string_view text) {
    std::vector<bool> real(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        if (text[i] == '\\') real[i + 1] = true;
    }
    return real;
}

}  // namespace tolvandrick::cp936
