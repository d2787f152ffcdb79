#pragma once
// The program's files and the folders its commands make, as the platform names and finds them.
// Names are the program's own: CP936, Windows spelling, relative to the working directory.
// Implemented in posix/host_files.cpp and win32/host_files.cpp; the names (hostFileName,
// hostUsesPosixPaths, hostHomeFolder) in posix/host_names.cpp and win32/host_names.cpp.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick {

// The program names its files the Windows way (CP936 bytes, case-insensitive). The platform
// turns such a name into the one its own file API opens.
std::string hostFileName(std::string_view programName);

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
// whether a file it is about to write over or delete is the user's.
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

// The size of a file (a link to one followed); nothing for anything else.
std::optional<std::uint64_t> hostFileSize(std::string_view programName);
// The bytes that can still be written on the disk of the working folder; nothing when the host
// cannot tell.
std::optional<std::uint64_t> hostFreeSpace();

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

}  // namespace tolvandrick
