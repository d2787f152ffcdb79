#pragma once
// What the file commands share: names, the host's error numbers in Windows words, questions.

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/windows_names.h"

namespace tolvandrick::hostcmd {

// A Windows name from the command line (double quotes taken off) resolved on the host; a name
// Windows refuses ends the command with the complaint it gives.
winnames::Resolved hostName(std::string_view argument);

// The complaint for a failed host call. pathMissing picks "path not found" over "file not
// found" for ENOENT, as Windows tells them apart.
std::string_view complaintFor(int error, bool pathMissing = false);

// Asks "question, 是否确认(Y/N)? " and reads the answer from standard input; no input is no.
bool confirmed(std::string_view question);

// The arguments of a command, switches ("/q") taken out into switches, lower-cased. Only the
// letters given count as switches, so a POSIX path such as "/home" stays a name.
std::vector<std::string> namesAndSwitches(std::string_view arguments, std::string_view letters,
                                          std::string& switches);

[[noreturn]] void failWith(std::string_view complaint);

// The CRLF every line of the interpreter ends with.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace tolvandrick::hostcmd
