#pragma once
// The program's working files in the working directory: their names and what the program writes
// into them. A file of the program's may be cut anywhere: a write that the end of the process or
// of the disk's room stopped keeps a leading part of what the program meant to write, which the
// record of its own files (exec/own_files.h) knows it by while the write is going on.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick::working {

// Empty, whole, or whole cut somewhere.
bool isLeadingPart(std::string_view bytes, std::string_view whole);

// The runner's batch file: "@echo off", the command, "del Open.bat", each line ended by CR LF.
std::array<std::string_view, 3> runnerBatchLines(std::string_view command);
// True for the bytes of a batch file the runner writes, whatever its command, whole or cut
// anywhere (an empty file too). Any two-line batch file is such a cut: only a record that the
// runner was writing the file tells it is one.
bool isRunnerBatch(std::string_view bytes);

// The four lines of Fixit.bat, which lists the data directory into the data directory.
std::array<std::string_view, 4> fixitLines();
// Fixit.bat as the build run writes it, or as it wrote it before its listing was named by its
// full path (a plain "dir >path.txt"), whole or cut anywhere (an empty file too).
bool isFixitBatch(std::string_view bytes);
// Fixit.bat whole, in either shape: the very bytes the build run writes.
bool isWholeFixitBatch(std::string_view bytes);

// Learn.Txt as the tutorial writes it, line by line without the line ends, each text put into
// the charset of the user's own files by inUserCharset.
std::vector<std::string> tutorialLines(std::string (*inUserCharset)(std::string_view cp936));

// The data directory below %userprofile%, as the program's questions name it.
inline constexpr std::string_view kDataDirectoryBelowProfile =
    "Application Data\\Vantoq\\Tolvandrick";

// The working files the farewell may delete, by the names its clean-up always used, in its
// order. new.txt and new.bat of the old list are written by nothing, so never named.
inline constexpr std::array<std::string_view, 4> kCleanUpNames = {"codes.txt", "learn.txt",
                                                                  "path.txt", "fixit.bat"};

// "del" and the names given, in their order; empty when there is none, for then there is
// nothing to delete.
std::string cleanUpCommand(const std::vector<std::string>& names);

}  // namespace tolvandrick::working
