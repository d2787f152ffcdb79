#pragma once
// The program's working files in the working directory: which of them this run wrote, and so
// alone may overwrite or delete, and the shapes of the program's own ones, by which a file
// left by an earlier run (ended by a kill, a closed window, a full disk) is told from a user's
// file of the same name. A leftover may be cut anywhere: a write that the end of the process or
// of the disk's room stopped keeps a leading part of what the program meant to write.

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
// True for the bytes of a batch file the runner wrote, whatever its command, whole or cut
// anywhere (an empty file too).
bool isRunnerBatch(std::string_view bytes);

// The four lines of Fixit.bat, which lists the data directory into the data directory.
std::array<std::string_view, 4> fixitLines();
// Fixit.bat as the build run writes it, or as it wrote it before its listing was named by its
// full path (a plain "dir >path.txt"), whole or cut anywhere (an empty file too).
bool isFixitBatch(std::string_view bytes);

// Learn.Txt as the tutorial writes it, line by line without the line ends, each text put into
// the charset of the user's own files by inUserCharset.
std::vector<std::string> tutorialLines(std::string (*inUserCharset)(std::string_view cp936));

// The folder a dir listing names in its heading, from the first lines of the listing: English
// "Directory of C:\work" (Wine's cmd.exe writes it so under every locale), or the Chinese form
// " C:\work 的目录", whose closing words (CP936) the caller gives. Nothing when the lines read
// so far name none.
std::optional<std::string> listedFolder(std::string_view listingStart,
                                        std::string_view directoryOfSuffix);

// The data directory below %userprofile%, as the program's questions name it.
inline constexpr std::string_view kDataDirectoryBelowProfile =
    "Application Data\\Vantoq\\Tolvandrick";

// The working files the farewell may delete, by the names its clean-up always used, in its
// order. new.txt and new.bat of the old list are written by nothing, so never named.
inline constexpr std::array<std::string_view, 4> kCleanUpNames = {"codes.txt", "learn.txt",
                                                                  "path.txt", "fixit.bat"};

// "del" and the names given, in their order; empty when there is none, for then there is
// nothing to delete.
std::string cleanUpCommand(const std::vector<std::string_view>& names);

// The working files this run has written and not deleted again. Names are compared
// case-insensitively (ASCII letters only), as the interpreter compares them.
class OwnFiles {
  public:
    // This run created the file, or emptied it, and wrote it.
    void wrote(std::string_view name);
    // The file is no longer this run's to overwrite or delete: it deleted it, or leaves it to the
    // user (a code file kept because its copy did not arrive).
    void disown(std::string_view name);
    bool holds(std::string_view name) const;

  private:
    std::vector<std::string> names_;  // lower case
};

}  // namespace tolvandrick::working
