#include "hostcmd/output.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "platform/posix/windows_names.h"

namespace tolvandrick::hostcmd {
namespace {

iconv_t terminalConverter() {
    static const iconv_t converter = [] {
        std::setlocale(LC_CTYPE, "");
        return iconv_open(nl_langinfo(CODESET), "CP936");
    }();
    return converter;
}

}  // namespace

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

void writeBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nobody reads any more: nothing to be done about it
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void writeText(int fd, std::string_view cp936) {
    if (isAscii(cp936) || !isatty(fd)) {
        writeBytes(fd, cp936);
    } else {
        writeBytes(fd, inTerminalCharset(cp936));
    }
}

std::string inTerminalCharset(std::string_view cp936) {
    iconv_t cd = terminalConverter();
    if (isAscii(cp936) || cd == reinterpret_cast<iconv_t>(-1)) return std::string(cp936);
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
            i += winnames::characterLength(cp936, i);
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return out;
}

}  // namespace tolvandrick::hostcmd
