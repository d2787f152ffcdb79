#include "hostcmd/output.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/ascii.h"
#include "core/cp936.h"
#include "platform/charset.h"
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

// Character by character, "?" for each that does not convert.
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
        case posix::CharsetKind::kGbk:
            return std::string(cp936);
        case posix::CharsetKind::kAscii:
        case posix::CharsetKind::kOther:
            break;
    }
    // A charset the program's tables do not know (the program refuses such a terminal): ASCII
    // alone, without a charset library at run time.
    return eachCharacter(cp936, [](std::string_view c) {
        return ascii::isAscii(c) ? std::optional<std::string>(c) : std::nullopt;
    });
}

}  // namespace tolvandrick::hostcmd
