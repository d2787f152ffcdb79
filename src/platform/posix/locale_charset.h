#pragma once
// The charset of the user's locale, read in one place for the program and the stand-in
// interpreter, and what kind of charset a name stands for.

#include <string>
#include <string_view>

namespace tolvandrick::posix {

// The environment variable in which the program hands the stand-in the charset of its own
// locale, so that the stand-in need not load the locale itself in each of its many runs.
constexpr std::string_view kCharsetVariable = "TOLVANDRICK_CHARSET";

// The charset of the user's locale, as the C library names it (with musl, as its name does).
std::string localeCharset();
// The charset handed down in kCharsetVariable; the locale's when none is.
std::string handedDownCharset();

enum class CharsetKind { kUtf8, kAscii, kGbk, kOther };
// Names are compared case-insensitively and with "-" and "_" left out ("utf8" is UTF-8;
// "US-ASCII" and the C library's "ANSI_X3.4-1968" are ASCII). The GB charsets (GBK, GB18030, GB2312
// and CP936 itself) hold the program's CP936 bytes as they stand.
CharsetKind kindOf(std::string_view charset);

// The charset of the user's files and terminal: the handed-down or the locale's, a plain ASCII
// locale taken as UTF-8 (what the terminals behind it speak). Looked up once.
const std::string& userCharset();
CharsetKind userCharsetKind();

}  // namespace tolvandrick::posix
