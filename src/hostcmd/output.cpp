#include "hostcmd/output.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/ascii.h"
#include "core/cp936.h"
#include "platform/host.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::hostcmd {
namespace {

struct TerminalCharset {
    std::string name;
    posix::CharsetKind kind;
};

// The program hands its children the charset its own locale gave it, from the same environment;
// a run of its own asks the locale.
const TerminalCharset& terminalCharset() {
    static const TerminalCharset charset = [] {
        std::string name = posix::handedDownCharset();
        return TerminalCharset{name, posix::kindOf(name)};
    }();
    return charset;
}

iconv_t terminalConverter() {
    static const iconv_t converter = iconv_open(terminalCharset().name.c_str(), "CP936");
    return converter;
}

// Character by character, "?" for each that does not convert, as the iconv loop below does.
template <typename Convert>
std::string eachCharacter(std::string_view cp936, Convert convert) {
    std::string out;
    for (std::size_t i = 0; i < cp936.size();) {
        std::size_t len = cp936::interpreterCharacterLength(cp936, i);
        std::optional<std::string> one = convert(cp936.substr(i, len));
        out += one ? *one : std::string("?");
        i += len;
    }
    return out;
}

std::string byIconv(std::string_view cp936) {
    iconv_t cd = terminalConverter();
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(cp936);
    std::string out;
    char buffer[512];
    std::size_t i = 0;
    while (i < cp936.size()) {
        char* in = const_cast<char*>(cp936.data() + i);
        std::size_t inLeft = cp936.size() - i;
        char* dst = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(cd, &in, &inLeft, &dst, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        i = cp936.size() - inLeft;
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte pair CP936 does not know, or a character the terminal cannot show.
            out += '?';
            i += cp936::interpreterCharacterLength(cp936, i);
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return out;
}

}  // namespace

void writeBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nobody reads any more: nothing to be done about it
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void writeText(int fd, std::string_view cp936) {
    if (ascii::isAscii(cp936) || !isatty(fd)) {
        writeBytes(fd, cp936);
    } else {
        writeBytes(fd, inTerminalCharset(cp936));
    }
}

std::string inTerminalCharset(std::string_view cp936) {
    if (ascii::isAscii(cp936)) return std::string(cp936);
    switch (terminalCharset().kind) {
        case posix::CharsetKind::kUtf8:
            if (auto whole = cp936ToUtf8(cp936)) return *whole;
            return eachCharacter(cp936, [](std::string_view c) { return cp936ToUtf8(c); });
        case posix::CharsetKind::kAscii:
            return eachCharacter(cp936, [](std::string_view c) {
                return ascii::isAscii(c) ? std::optional<std::string>(c) : std::nullopt;
            });
        case posix::CharsetKind::kGbk:
            return std::string(cp936);
        case posix::CharsetKind::kOther:
            break;
    }
    return byIconv(cp936);
}

}  // namespace tolvandrick::hostcmd
