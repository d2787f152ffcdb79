#pragma once
// The user's profile folder on POSIX, the one %userprofile% names, for the program and the
// stand-in interpreter alike.

#include <string>
#include <string_view>

namespace tolvandrick::posix {

// HOME when it is an absolute path; else the home of the account in the user database
// (/etc/passwd). Empty when neither gives one: then there is no data directory to be had, and
// never one at the root of the disk.
std::string profileFolder();

// The home folder of the account uid in the lines of a passwd file; empty when it has none or
// it is not absolute.
std::string homeInPasswd(std::string_view passwd, unsigned long uid);

}  // namespace tolvandrick::posix
