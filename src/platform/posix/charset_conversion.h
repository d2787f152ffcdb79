#pragma once
// CP936 text to and from any charset: the conversions behind the user's text
// (platform/user_text.h).

#include <string>
#include <string_view>

namespace tolvandrick::posix {

// CP936 text in charset, "?" for each character it cannot hold.
std::string inCharset(std::string_view cp936, const std::string& charset);
// Text in charset as CP936, "?" for each character that CP936 cannot hold.
std::string fromCharset(std::string_view text, const std::string& charset);

}  // namespace tolvandrick::posix
