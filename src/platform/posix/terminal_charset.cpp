#include "platform/posix/terminal_charset.h"

#include "core/ascii.h"
#include "core/cp936.h"
#include "platform/host.h"

namespace tolvandrick::posix {
namespace {

bool isDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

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

bool GbDecoder::push(std::uint8_t byte, std::string& cp936) {
    if (pending_.empty()) {
        if (byte < 0x80) return false;
        if (cp936::isLeadByte(byte)) pending_.push_back(static_cast<char>(byte));
        return true;  // 0x80 and 0xFF start no character
    }
    const std::size_t have = pending_.size();
    if (have == 1 && cp936::isTrailByte(byte)) {
        pending_.push_back(static_cast<char>(byte));
        // A pair CP936 does not assign vanishes as a character it lacks.
        if (cp936ToUtf8(pending_)) cp936 += pending_;
        pending_.clear();
        return true;
    }
    const bool fourByteStep =
        fourByteCharacters_ && (have == 2 ? cp936::isLeadByte(byte) : isDigit(byte));
    if (fourByteStep) {
        pending_.push_back(static_cast<char>(byte));
        if (pending_.size() == 4) pending_.clear();  // a character CP936 lacks
        return true;
    }
    // The character broke off: its bytes form none and go; the byte starts afresh.
    pending_.clear();
    return push(byte, cp936);
}

std::unique_ptr<TextDecoder> decoderFor(const std::string& charset) {
    if (kindOf(charset) == CharsetKind::kGbk) {
        return std::make_unique<GbDecoder>(ascii::upcased(charset) == "GB18030");
    }
    return std::make_unique<Utf8Decoder>();
}

}  // namespace tolvandrick::posix
