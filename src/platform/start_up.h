#pragma once
// What the program asks its platform before it takes the console: the user's language, how the
// platform's programs read their command line, and whether the interpreter can work here.
// Implemented in posix/host_start.cpp and win32/host_start.cpp; hostDataDirectoryShown in
// posix/user_text.cpp and win32/user_text.cpp, hostAnswered in posix/host.cpp and win32/host.cpp.

#include <string>

#include "core/bilingual.h"

namespace tolvandrick {

// The user's: on POSIX the language of the locale's messages, read as gettext reads it
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); on Windows the user's display language. Chinese only
// where the user's charset (the locale's; the ANSI code page) holds the program's Chinese texts.
Language hostLanguage();

// How the platform's programs read their arguments: the GNU way, where an argument the program
// does not take is refused; or the Windows way, where /? asks for help and any other argument
// (the path of a file dropped onto the program, a shortcut's arguments) is left alone.
enum class CommandLineRules { kGnu, kWindows };
CommandLineRules hostCommandLineRules();

// Where the data directory lies, as the user finds it (CP936), for the help.
std::string hostDataDirectoryShown();

// After an answer of the command line on the standard output: a Windows console window opened
// for the program alone (a shortcut's /?) waits for a key, so that the answer is read before
// the window closes.
void hostAnswered();

// How a user ends a copy of the program whose window or terminal is gone: with taskkill or the
// Task Manager (Windows), or with kill (POSIX).
enum class ProgramEnding { kTaskkill, kKill };
ProgramEnding hostProgramEnding();

// Whether the command interpreter can run in the working folder: cmd.exe refuses a UNC path
// (\\server\share) as its current directory and runs in %SystemRoot% instead, so every command
// would act there.
bool hostInterpreterTakesWorkingFolder();

// Whether the working folder is the system's own, where no tree of a user's belongs: on Windows
// the Windows folder and every folder below it, where a program starts when its own folder could
// not be taken (cmd.exe refused it, a path longer than Windows' limit under Wine, an elevated
// start).
bool hostWorkingFolderIsTheSystems();

}  // namespace tolvandrick
