/*
 * Sorts a charset name by the kind kindOf gives it, and derives from that the name, the yes-or-no
 * answers and the decoder used for the terminal.
 */
#include "platform/posix/terminal_charset.h"

#include "core/ascii.h"

namespace tolvandrick::posix {

std::string terminalCharset(const std::string& charset) {
    if (charset.empty() || kindOf(charset) == CharsetKind::kAscii) return "UTF-8";
    return charset;
}

bool isUtf8(std::string_view charset) {
    return kindOf(charset) == CharsetKind::kUtf8;
}

bool canShowTexts(std::string_view terminalCharset) {
    const CharsetKind kind = kindOf(terminalCharset);
    return kind == CharsetKind::kUtf8 || kind == CharsetKind::kGbk;
}

std::unique_ptr<TextDecoder> decoderFor(const std::string& charset) {
    if (kindOf(charset) == CharsetKind::kGbk) {
        // The name GB18030, in capitals or small letters, turns four-byte characters on; other
        // GBK-kind names get pairs only.
        return std::make_unique<GbDecoder>(ascii::upcased(charset) == "GB18030");
    }
    return std::make_unique<Utf8Decoder>();
}

}  // namespace tolvandrick::posix
