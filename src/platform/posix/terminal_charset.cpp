#include "platform/posix/terminal_charset.h"

#include <cerrno>

namespace tolvandrick::posix {

std::string terminalCharset(const std::string& charset) {
    if (charset.empty() || kindOf(charset) == CharsetKind::kAscii) return "UTF-8";
    return charset;
}

bool isUtf8(std::string_view charset) {
    return kindOf(charset) == CharsetKind::kUtf8;
}

Conversion::Conversion(const std::string& to, const std::string& from)
    : cd_(iconv_open(to.c_str(), from.c_str())) {}

Conversion::~Conversion() {
    if (usable()) iconv_close(cd_);
}

std::optional<std::string> Conversion::convert(std::string_view text) {
    std::string out;
    if (convertInto(text, out) != Outcome::kDone) return std::nullopt;
    return out;
}

Conversion::Outcome Conversion::convertInto(std::string_view text, std::string& out) {
    if (!usable()) return Outcome::kInvalid;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // every call starts from the initial state
    std::string buffer(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* dst = buffer.data();
    std::size_t outLeft = buffer.size();
    while (inLeft > 0) {
        if (iconv(cd_, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            std::size_t used = buffer.size() - outLeft;
            buffer.resize(buffer.size() * 2);
            dst = buffer.data() + used;
            outLeft = buffer.size() - used;
            continue;
        }
        return errno == EINVAL ? Outcome::kUnfinished : Outcome::kInvalid;
    }
    out.append(buffer.data(), buffer.size() - outLeft);
    return Outcome::kDone;
}

bool IconvDecoder::push(std::uint8_t byte, std::string& cp936) {
    if (pending_.empty() && byte < 0x80) return false;
    pending_.push_back(static_cast<char>(byte));
    const auto outcome = toCp936_.convertInto(pending_, cp936);
    if (outcome == Conversion::Outcome::kUnfinished) return true;
    std::string ignored;
    if (outcome == Conversion::Outcome::kDone ||
        check_.convertInto(pending_, ignored) == Conversion::Outcome::kDone) {
        pending_.clear();  // a character, shown or (when CP936 lacks it) dropped
        return true;
    }
    // Bytes that form no character are dropped; when the new byte is what broke an earlier
    // character off, it starts afresh.
    const bool brokeOff = pending_.size() > 1;
    pending_.clear();
    if (byte < 0x80) return false;
    return brokeOff ? push(byte, cp936) : true;
}

std::unique_ptr<TextDecoder> decoderFor(const std::string& charset) {
    if (isUtf8(charset)) return std::make_unique<Utf8Decoder>();
    return std::make_unique<IconvDecoder>(charset);
}

}  // namespace tolvandrick::posix
