#pragma once
// Text for the user outside the console: in files the user opens and on the standard streams.
// Implemented in posix/user_text.cpp and win32/user_text.cpp.

#include <string>
#include <string_view>

namespace tolvandrick {

// The program's CP936 text in the charset of the user's own files and terminal, for a file the
// user opens in an editor and for what the program says before it takes the console: on POSIX
// the locale's (UTF-8 for a plain ASCII locale too, as its terminals speak it; under GBK the
// bytes as they stand), "?" for a character it cannot hold; on Windows as it stands.
std::string hostUserText(std::string_view cp936);
// The other way: what the user gave (a command-line argument) as CP936, "?" for a character
// that CP936 cannot hold.
std::string cp936FromUserText(std::string_view text);
// Writes CP936 text on standard output (stream 1) or standard error (2) as the user reads it
// there. False when it could not be written whole.
bool hostWriteUserText(int stream, std::string_view cp936);

}  // namespace tolvandrick
