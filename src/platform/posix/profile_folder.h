#pragma once
// The user's profile folder, the place %userprofile% names. One rule for the stand-in, which
// expands the variable in the program's command lines, and for the program, which looks
// afterwards at what those commands did there.

#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::winnames {

// An environment variable as the interpreter looks it up: the name as given first, else the
// first variable whose name matches it ASCII case-insensitively.
std::optional<std::string_view> environmentVariable(std::string_view name);

// The profile folder as a host path: the user's home folder (posix::homeFolder), nothing when
// there is none.
std::optional<std::string> profileFolder();

// What %userprofile% expands to (CP936, Windows spelling): a variable of that name, else the
// profile folder.
std::optional<std::string> userProfile();

}  // namespace tolvandrick::winnames
