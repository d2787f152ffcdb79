#pragma once
// The messages of the outline flows that are put together from pieces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/short_string.h"

namespace tolvandrick::messages {

// The farewell message when the copy of the code file is not in the working directory.
Str notFound(const Str& bareName);

// Names the line of the code file (counted from 1, empty lines included) at which the build
// stops, and what is wrong with it.
Str badLine(std::int64_t lineNumber, std::string_view detail);

// The text cut to whole characters that fill at most columns - 1 columns, so that writing it
// and a line end never takes two rows.
Str fitted(std::string_view text, int columns);

// A name as the screen may show it: every control byte (below 32, and 127) as "?", so that no
// byte of a name reaches the console as a command of its own.
std::string shownName(std::string_view name);

// The one row a build shows while the md of a folder runs: the folder's number among the
// outline lines, how many there are, and its name.
Str progressRow(std::int64_t number, std::int64_t total, const Str& name, int columns);

// Why a line's folder was not made. The first five are known before any command runs, and such
// a line's folder is never asked for: a path too long for one command (or for the host), a name
// Windows refuses in any place (a drive-relative "c:d"), a control byte, a TAB inside the name,
// a path to a network share or a device.
enum class NotMade : int {
    kTooLong,
    kRefusedName,
    kControlByte,
    kTabInName,
    kNetworkPath,
    kParentNotMade,  // a line above it, whose folder it lies in
    kFileThere,
    kUnknown,
};

// The folders a build could not make, for the rows above its completion line: as many lines
// (number, why, name) as the screen has room for, in the order of the outline, and how many
// more there were. Keeps no more than a screen of mostRows can show; the screen's size is taken
// when the rows are drawn, since the terminal may have changed it during the build.
class MissingFolders {
  public:
    explicit MissingFolders(int mostRows);

    void add(std::int64_t lineNumber, const Str& name, NotMade why);
    std::int64_t count() const { return count_; }
    // Nothing when every folder was made; else a heading with the count, the lines, and the
    // number of those left out, each within the screen's width. The completion line below them
    // and the row its line end moves to fit on the screen too.
    std::vector<Str> rows(int screenRows, int screenColumns) const;

  private:
    struct Missing {
        std::int64_t lineNumber;
        Str name;
        NotMade why;
    };
    std::size_t room_;  // the most lines kept
    std::vector<Missing> kept_;
    std::int64_t count_ = 0;
};

}  // namespace tolvandrick::messages
