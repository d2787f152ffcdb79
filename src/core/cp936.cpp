#include "core/cp936.h"

namespace tolvandrick::cp936 {

bool isRealBackslash(std::string_view text, std::size_t position) {
    if (position < 1 || position > text.size() || text[position - 1] != '\\') return false;
    // Walk from the start, whole characters at a time, to see where position falls.
    std::size_t i = 1;
    while (i < position) {
        auto b = static_cast<std::uint8_t>(text[i - 1]);
        bool pair =
            isLeadByte(b) && i < text.size() && isTrailByte(static_cast<std::uint8_t>(text[i]));
        i += pair ? 2 : 1;
    }
    return i == position;
}

std::bitset<256> realBackslashes(std::string_view text) {
    std::bitset<256> real;
    std::size_t n = text.size() < 255 ? text.size() : 255;
    for (std::size_t i = 0; i < n;) {
        auto b = static_cast<std::uint8_t>(text[i]);
        if (isLeadByte(b) && i + 1 < n && isTrailByte(static_cast<std::uint8_t>(text[i + 1]))) {
            i += 2;
            continue;
        }
        if (b == '\\') real.set(i + 1);
        ++i;
    }
    return real;
}

}  // namespace tolvandrick::cp936
