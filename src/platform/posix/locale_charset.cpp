#include "platform/posix/locale_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

#include "core/ascii.h"

namespace tolvandrick::posix {

std::string localeCharset() {
    const char* name = std::setlocale(LC_CTYPE, "");
#ifdef __GLIBC__
    static_cast<void>(name);
    return nl_langinfo(CODESET);
#else
    // musl (the stand-in's C library) has UTF-8 alone and names it for every locale but C; the
    // charset the locale's name gives ("zh_CN.GBK") is the terminal's.
    std::string_view given = name != nullptr ? name : "";
    const std::size_t dot = given.find('.');
    if (dot == std::string_view::npos) return nl_langinfo(CODESET);
    given.remove_prefix(dot + 1);
    return std::string(given.substr(0, given.find('@')));
#endif
}

std::string handedDownCharset() {
    const char* given = std::getenv(kCharsetVariable.data());  // a literal: it ends in a NUL
    if (given != nullptr && *given != '\0') return given;
    return localeCharset();
}

CharsetKind kindOf(std::string_view charset) {
    std::string folded;
    for (char c : charset) {
        if (c != '-' && c != '_') folded += ascii::upcase(c);
    }
    if (folded == "UTF8") return CharsetKind::kUtf8;
    if (folded == "ANSIX3.41968" || folded == "ASCII" || folded == "USASCII") {
        return CharsetKind::kAscii;
    }
    if (folded == "GBK" || folded == "CP936" || folded == "GB18030" || folded == "GB2312" ||
        folded == "EUCCN") {
        return CharsetKind::kGbk;
    }
    return CharsetKind::kOther;
}

const std::string& userCharset() {
    static const std::string charset = [] {
        std::string name = handedDownCharset();
        return name.empty() || kindOf(name) == CharsetKind::kAscii ? std::string("UTF-8") : name;
    }();
    return charset;
}

CharsetKind userCharsetKind() {
    static const CharsetKind kind = kindOf(userCharset());
    return kind;
}

}  // namespace tolvandrick::posix
