#pragma once
// The user's home folder, the one rule for every part of the native build that needs it.

#include <string>

namespace tolvandrick::posix {

// HOME when it is an absolute path, else the account's home folder from the user database;
// empty when neither gives one. A host path (UTF-8).
std::string homeFolder();

}  // namespace tolvandrick::posix
