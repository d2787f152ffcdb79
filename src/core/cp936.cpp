#include "core/cp936.h"

namespace tolvandrick::cp936 {

bool isRealBackslash(std::string_view text, std::size_t position) {
    if (position < 1 || position > text.size() || text[position - 1] != '\\') return false;
    // Walk from the start, whole characters at a time, to see where position falls.
    std::size_t i = 1;
    while (i < position) {
        auto b = static_cast<std::uint8_t>(text[i - 1]);
        i += (isLeadByte(b) && i < text.size()) ? 2 : 1;
    }
    return i == position;
}

}  // namespace tolvandrick::cp936
