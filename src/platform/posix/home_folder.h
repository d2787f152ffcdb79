#pragma once
// The user's home folder, the one rule for every part of the native build that needs it.

#include <string>
#include <string_view>

namespace tolvandrick::posix {

// HOME when it is an absolute path, else the account's home folder from the user database;
// empty when neither gives one. A host path (UTF-8).
std::string homeFolder();

// The home folder of the account uid in the lines of a passwd file ("name:password:uid:gid:
// gecos:home:shell"); empty when it has none or it is not absolute.
std::string homeInPasswd(std::string_view passwd, unsigned long uid);

}  // namespace tolvandrick::posix
