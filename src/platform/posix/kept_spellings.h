#pragma once
// While the program makes folders, one md command after another with no key asked for between
// them (a build), the letter case in which the working folder spells one of the program's own
// files changes only when a folder is made under such a name (Open.bat is written before every
// folder). Meanwhile hostFileName keeps the spelling it found for a name of the working folder
// that matched no entry there case-insensitively, rather than ask the disk again before every
// command: in a folder of thousands of entries that asking costs more than the command. The
// child start and the terminal tell when such a stretch goes on and when it ends.

#include <optional>
#include <string_view>

namespace tolvandrick::posix::keptSpellings {

// Before the interpreter runs a batch file: the command of the runner's batch file, or nothing
// for any other batch file. An md command goes on with the making of folders, and ends what was
// kept when its text holds a kept name (case-insensitively); anything else ends the making.
void beforeCommand(std::optional<std::string_view> runnerCommand);
// Before the program waits for a key: the user may change the folder meanwhile.
void beforeKey();

}  // namespace tolvandrick::posix::keptSpellings
