#pragma once
// Which file of a working name the program may write over or delete: one this run wrote, one
// that is not there, or a leftover of an earlier run (ended by a kill, a closed window, a full
// disk), told by what it holds. Anything else is the user's and stays as it is.

#include <string_view>

#include "core/working_files.h"
#include "exec/console.h"

namespace tolvandrick::working {

// A plain file of a working name (Open.bat, Fixit.bat, Learn.Txt, Path.Txt, Codes.Txt) that
// holds nothing, or what the program writes there, whole or cut anywhere; a Path.Txt that
// reads as a listing of the working directory or of the data directory.
bool isLeftover(std::string_view name);
// This run wrote it, nothing is there under that name, or it is a leftover.
bool mayWrite(const OwnFiles& own, std::string_view name);
// Says on one row that the file stays as it is, where it is and what to do; a key returns.
void leaveAsItIs(Console& console, const OwnFiles& own, std::string_view name);

}  // namespace tolvandrick::working
