#include "hostcmd/output.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <optional>

#include "core/charset.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick::hostcmd {
namespace {

// The charset of the user's locale. The program hands its children the one its own locale gave
// it, from the same environment, which spares each of its many short runs of this interpreter
// the locale's files; a run of its own asks the locale.
std::string localeCharset() {
    const char* given = std::getenv("TOLVANDRICK_CHARSET");
    if (given != nullptr && *given != '\0') return given;
    std::setlocale(LC_CTYPE, "");
    return nl_langinfo(CODESET);
}

std::string folded(std::string_view charset) {
    std::string name;
    for (char c : charset) {
        if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return name;
}

enum class Shown { utf8, ascii, other };

struct TerminalCharset {
    std::string name;
    Shown shown;
};

const TerminalCharset& terminalCharset() {
    static const TerminalCharset charset = [] {
        std::string name = localeCharset();
        std::string f = folded(name);
        Shown shown = f == "UTF8"                                             ? Shown::utf8
                      : f == "ANSIX3.41968" || f == "ASCII" || f == "USASCII" ? Shown::ascii
                                                                              : Shown::other;
        return TerminalCharset{name, shown};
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
        std::size_t len = winnames::characterLength(cp936, i);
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
            i += winnames::characterLength(cp936, i);
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return out;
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
    if (isAscii(cp936)) return std::string(cp936);
    switch (terminalCharset().shown) {
        case Shown::utf8:
            if (auto whole = cp936ToUtf8(cp936)) return *whole;
            return eachCharacter(cp936, [](std::string_view c) { return cp936ToUtf8(c); });
        case Shown::ascii:
            return eachCharacter(cp936, [](std::string_view c) {
                return isAscii(c) ? std::optional<std::string>(c) : std::nullopt;
            });
        case Shown::other:
            break;
    }
    return byIconv(cp936);
}

}  // namespace tolvandrick::hostcmd
