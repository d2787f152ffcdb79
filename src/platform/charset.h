#pragma once
// Conversions between the program's code page 936 and UTF-8.
// Implemented in posix/charset.cpp (its own tables) and win32/charset.cpp (the system's).

#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick {

// Nothing when the text is not valid UTF-8 or holds a character that CP936 cannot hold.
std::optional<std::string> utf8ToCp936(std::string_view text);
// Nothing when the bytes are not valid CP936.
std::optional<std::string> cp936ToUtf8(std::string_view cp936);

}  // namespace tolvandrick
