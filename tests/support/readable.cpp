#include "support/readable.h"

#include <cstdint>
#include <cstdio>

#include "core/cp936.h"
#include "platform/charset.h"

namespace tolvandrick::testing {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// One walk for both forms: characters as UTF-8, every other byte escaped. A literal's escape
// \xNN would take a hex digit that follows it into its number, so there the literal is closed
// and opened again, as GoogleTest prints it.
std::string shown(std::string_view cp936, bool asLiteral) {
    std::string out;
    bool afterHexEscape = false;
    auto escape = [&](std::uint8_t byte) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
        afterHexEscape = true;
    };
    auto text = [&](std::string_view utf8) {
        if (asLiteral && afterHexEscape && isHexDigit(utf8.front())) out += "\" \"";
        out += utf8;
        afterHexEscape = false;
    };
    for (std::size_t i = 0; i < cp936.size();) {
        const auto byte = static_cast<std::uint8_t>(cp936[i]);
        const std::size_t length = cp936::characterLength(cp936, i);
        if (byte >= 0x80) {
            const std::optional<std::string> utf8 = cp936ToUtf8(cp936.substr(i, length));
            if (utf8) {
                text(*utf8);
                i += length;
            } else {
                escape(byte);  // the byte after a lead byte that forms nothing is looked at anew
                ++i;
            }
            continue;
        }
        ++i;
        if (byte == '\t' || byte == '\r' || byte == '\n') {
            out += byte == '\t' ? "\\t" : byte == '\r' ? "\\r" : "\\n";
            afterHexEscape = false;
        } else if (byte < 0x20 || byte == 0x7F) {
            escape(byte);
        } else if (asLiteral && (byte == '"' || byte == '\\')) {
            out += '\\';
            out += static_cast<char>(byte);
            afterHexEscape = false;
        } else {
            text(std::string_view(cp936.data() + i - 1, 1));
        }
    }
    return out;
}

}  // namespace

std::string readable(std::string_view cp936) {
    return shown(cp936, false);
}

std::string asLiteral(std::string_view cp936) {
    return "\"" + shown(cp936, true) + "\"";
}

void PrintTo(const Cp936& bytes, std::ostream* os) {
    *os << asLiteral(bytes);
}

std::ostream& operator<<(std::ostream& os, const Cp936& bytes) {
    return os << readable(bytes);
}

}  // namespace tolvandrick::testing
