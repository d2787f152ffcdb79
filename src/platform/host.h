#pragma once
// The seams between the program and its platform, all in one place. Each platform folder
// implements them: the file names and charset conversions among the rules (the stand-in and the
// fuzz targets use them too), the host itself in the platform's library. This header includes
// none of the program's folders, so any of them may include it.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick {

class ChildStarter;
class Terminal;

// --- The program's file names ---------------------------------------------------------------

// The program names its files the Windows way (CP936 bytes, any letter case). The platform
// turns such a name into the one its own file API opens.
std::string hostFileName(std::string_view programName);

// While a build makes its folders, each command it runs makes folders or deletes, nothing else,
// so the letter case in which the working folder spells one of the program's own files (Open.bat
// is written before every folder) changes only when a folder is made under such a name. While
// one of these lives, hostFileName may keep the spelling it found for a name of the working
// folder that no entry there held in any letter case, rather than ask the disk again before
// every command: in a folder of thousands of entries that asking costs more than the command.
// Each command that made folders meanwhile is told; one whose text holds a kept name (in any
// letter case) ends what was kept.
class HostFolderMaking {
  public:
    HostFolderMaking();
    ~HostFolderMaking();
    HostFolderMaking(const HostFolderMaking&) = delete;
    HostFolderMaking& operator=(const HostFolderMaking&) = delete;
    // After each command that ran while this lives.
    void ran(std::string_view command);
};

enum class FileUse { kReading, kWriting };

// Opens one of the program's own files by its name, the one way the program opens a file:
// for reading, or for writing (created, or emptied when present). Null, with errno saying why,
// when it cannot. For reading only a file is opened (through a link too): a folder, a device or
// a pipe is refused without waiting on it. For writing the program never writes through a link:
// a symbolic link, or a name that shares its file with another name (a hard link), is replaced
// by a new file of its own, and what the link led to stays as it was; a folder, a device or a
// pipe is refused.
std::FILE* hostOpenFile(std::string_view programName, FileUse use);

// True where the user types paths the POSIX way: "/" separates folders too, a path dragged
// onto the terminal arrives in single quotes or shell-escaped, and "~" is the home folder.
bool hostUsesPosixPaths();
// The home folder in the program's spelling (CP936, Windows form); empty where there is none.
std::string hostHomeFolder();

// The full path of one of the program's files as the user finds it on the disk (the working
// folder's path, then the name), in CP936 for a report: a character CP936 lacks shows as "?".
std::string hostShownPath(std::string_view programName);

// The few questions the program asks the disk itself rather than a listing: they decide
// whether a file it is about to write over or delete is the user's. Names are the program's own
// (CP936, Windows spelling).
//
// A file, a link to one followed.
bool hostIsFile(std::string_view programName);
// A file that is no link: the kind of file the program itself writes.
bool hostIsPlainFile(std::string_view programName);
// Anything of that name: a file, a folder, a device, a link (one that leads nowhere too).
bool hostEntryExists(std::string_view programName);
// Both name one and the same existing file or folder.
bool hostSameFile(std::string_view a, std::string_view b);
// The bytes of a plain file (see hostIsPlainFile) of at most limit bytes; nothing for anything
// else. Never waits: a pipe or a device is not opened.
std::optional<std::string> hostPlainFileBytes(std::string_view programName, std::size_t limit);
// The first bytes of a plain file, at most limit of them, however long the file is; nothing for
// anything else.
std::optional<std::string> hostPlainFileHead(std::string_view programName, std::size_t limit);
// Both names are files (links followed) that hold the same bytes, read back from the disk in
// pieces, however large they are. False for anything else, a device or a pipe unopened.
bool hostSameBytes(std::string_view a, std::string_view b);

// Whether the folder that an md command named now exists. The name is read as the interpreter
// read it (CP936, Windows spelling, relative to the working directory or, with a leading
// backslash, to the root of its drive), with the interpreter's own name rules: letter case,
// the trailing blanks and dots Windows drops, the names it refuses.
bool hostFolderExists(std::string_view programName);
// One of the names of such a path is longer than the host's disk keeps a name: on POSIX 255
// bytes in the host's spelling (a CP936 character of two bytes takes three in UTF-8), on
// Windows 255 characters.
bool hostNameTooLong(std::string_view programName);

// A place that the program's command lines name below "%userprofile%" (Windows spelling,
// "application data\Vantoq\Tolvandrick"), found the way the interpreter finds it: where it lies,
// spelled for the user to find it (CP936), and whether anything is there under that name.
struct ProfilePlace {
    std::string shown;
    bool present = false;
};
ProfilePlace hostProfilePlace(std::string_view belowProfile);
// The same place as a name that the questions above take (CP936, Windows spelling); empty where
// there is no profile folder.
std::string hostProfileName(std::string_view belowProfile);

// --- What an interruption removes ----------------------------------------------------------

// A working file this run makes and holds (the runner's and Fixit.bat, the listing, the working
// copy): from now on, an interruption that ends the program (Ctrl-C, Ctrl-Break, a closed
// terminal or console window, a logoff or shutdown, SIGTERM, SIGHUP) removes it before the
// program ends. The name is made into the host's once, here, so that what the interruption does
// is a fixed list of removals. A kill that gives no notice (kill -9, a power loss) leaves it, and
// the program tells it by what it holds at the next start.
void hostRemoveOnInterruption(std::string_view programName);
// The file is gone, or is to stay: an interruption leaves it from now on.
void hostKeepOnInterruption(std::string_view programName);

// --- Conversions between the program's code page 936 and UTF-8 ------------------------------

// Nothing when the text is not valid UTF-8 or holds a character that CP936 cannot hold.
std::optional<std::string> utf8ToCp936(std::string_view text);
// Nothing when the bytes are not valid CP936.
std::optional<std::string> cp936ToUtf8(std::string_view cp936);

// --- Text for the user outside the console ---------------------------------------------------

// The program's CP936 text in the charset of the user's own files and terminal, for a file the
// user opens in an editor and for what the program says before it takes the console: on POSIX
// the locale's (UTF-8 for a plain ASCII locale too, as its terminals speak it; under GBK the
// bytes as they stand), "?" for a character it cannot hold; on Windows as it stands.
std::string hostUserText(std::string_view cp936);
// The other way: what the user gave (a command-line argument) as CP936, "?" for a character
// that CP936 cannot hold.
std::string cp936FromUserText(std::string_view text);
// Writes CP936 text on standard output (stream 1) or standard error (2) as the user reads it
// there. False when it could not be written whole.
bool hostWriteUserText(int stream, std::string_view cp936);
// Where the data directory lies, as the user finds it (CP936).
std::string hostDataDirectoryShown();

// --- The command line and the user's language ----------------------------------------------

// The language of what the program says outside its screens (the command line's answers and
// every refusal on the standard streams); its screens are Chinese whatever it is.
enum class Language { kEnglish, kChinese };
// The user's: on POSIX the language of the locale's messages, read as gettext reads it
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); on Windows the user's display language. Chinese only
// where the user's charset (the locale's; the ANSI code page) holds the program's Chinese texts.
Language hostLanguage();

// How the platform's programs read their arguments: the GNU way, where an argument the program
// does not take is refused; or the Windows way, where /? asks for help and any other argument
// (the path of a file dropped onto the program, a shortcut's arguments) is left alone.
enum class CommandLineRules { kGnu, kWindows };
CommandLineRules hostCommandLineRules();

// After an answer of the command line on the standard output: a Windows console window opened
// for the program alone (a shortcut's /?) waits for a key, so that the answer is read before
// the window closes.
void hostAnswered();

// Whether the command interpreter can run in the working folder: cmd.exe refuses a UNC path
// (\\server\share) as its current directory and runs in %SystemRoot% instead, so every command
// would act there.
bool hostInterpreterTakesWorkingFolder();

// --- The host: console primitives and the child start ---------------------------------------

// Destroying the host gives the console back as it was found.
class Host {
  public:
    virtual ~Host() = default;
    virtual Terminal& terminal() = 0;
    virtual ChildStarter& starter() = 0;
    // Claims the working folder for this process, for as long as it runs: false when another
    // copy of the program holds it. The same folder reached another way (a link, another
    // letter case, another drive letter) is the same claim. The system releases it at every
    // end, and no child inherits it.
    virtual bool claimWorkingFolder() = 0;
};

// Throws ProgramExit with a report when the program cannot run here (no console).
std::unique_ptr<Host> makeHost();

// Shows the report the program ends with (CP936, CR LF lines) on its standard output, once the
// console is given back, below the rows of the last screen: in the user's charset on POSIX, as
// UTF-16 on a Windows console.
// A Windows console window opened for the program alone (a double-click in Explorer) waits for
// a key, so that it does not close before the report is read.
void hostShowReport(std::string_view report);

}  // namespace tolvandrick
