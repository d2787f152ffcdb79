#include "platform/posix/text_decoder.h"

#include "core/cp936.h"
#include "core/utf8.h"
#include "platform/charset.h"

namespace tolvandrick::posix {
namespace {

bool isDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

bool Utf8Decoder::push(std::uint8_t byte, std::string& cp936) {
    if (pending_.empty()) {
        if (byte < 0x80) return false;
        expected_ = utf8::sequenceLength(byte);
        if (expected_ == 0) return true;  // a stray continuation or a byte UTF-8 never uses
        pending_.push_back(static_cast<char>(byte));
        return true;
    }
    if (!utf8::isContinuation(byte)) {
        pending_.clear();  // the character broke off; the byte starts afresh
        return push(byte, cp936);
    }
    pending_.push_back(static_cast<char>(byte));
    if (pending_.size() == expected_) {
        const std::optional<std::string> converted = utf8ToCp936(pending_);
        cp936 += converted ? *converted : std::string(1, kUnheld);
        pending_.clear();
    }
    return true;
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
        // A pair CP936 does not assign is a character it lacks.
        cp936 += cp936ToUtf8(pending_) ? pending_ : std::string(1, kUnheld);
        pending_.clear();
        return true;
    }
    const bool fourByteStep =
        fourByteCharacters_ && (have == 2 ? cp936::isLeadByte(byte) : isDigit(byte));
    if (fourByteStep) {
        pending_.push_back(static_cast<char>(byte));
        if (pending_.size() == 4) {  // a character CP936 lacks
            cp936 += kUnheld;
            pending_.clear();
        }
        return true;
    }
    // The character broke off: its bytes form none and go; the byte starts afresh.
    pending_.clear();
    return push(byte, cp936);
}

}  // namespace tolvandrick::posix
