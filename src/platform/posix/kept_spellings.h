#pragma once
// While the program makes folders, one md command after another with no key asked for between
// them (a build), the letter case in which the working folder spells one of the program's own
// files changes only when a folder is made under such a name (Open.bat is written before every
// folder). Meanwhile hostFileName keeps the spelling it found for a name of the working folder
// that matched no entry there case-insensitively, rather than ask the disk again before every
// command: in a folder of thousands of entries that asking costs more than the command. And the
// folders looked into meanwhile are watched (platform/posix/folder_watch.h), so that a new name
// is known to have no twin without reading its folder again. The child start and the terminal
// tell when such a stretch goes on and when it ends.

#include <string>
#include <string_view>

#include "platform/posix/cpu_pinning.h"

namespace tolvandrick::posix::keptSpellings {

// Before the interpreter runs a batch file: the folder that the runner's md command of a build
// makes, or empty for any other batch file or command. Such a folder goes on with the making of
// folders, and ends what was kept when it holds a kept name (case-insensitively); anything else
// ends the making.
void beforeCommand(std::string_view madeFolder);
// Before the program waits for a key: the user may change the folder meanwhile.
void beforeKey();

// While folders are made the program stays pinned to one CPU (platform/posix/cpu_pinning.h),
// rather than pin and unpin itself around every child; nullptr outside the making.
const PinnedToThisCpu* makingPin();

// The host path of the folder's first new name when the making knows that nothing in its
// folder spells it in any letter case; empty when that is not known.
std::string newNameOf(std::string_view madeFolder);

}  // namespace tolvandrick::posix::keptSpellings
