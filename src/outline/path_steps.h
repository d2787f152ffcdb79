#pragma once
// How the tree builder moves from the folder of one outline line to the next. The builder keeps
// only the path of the folder made last and that line's depth; every new path is derived from
// them. Only a real backslash separates folders: the second byte of a CP936 character that
// happens to be 0x5C (as in 誠 D5 5C) belongs to its character, the way the interpreter reads it.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/short_string.h"

namespace tolvandrick::steps {

// A line at the depth of the previous one: the path up to and including its last backslash
// (nothing when it holds none). A path that ends in a backslash stays whole.
Str siblingCutBack(const Str& path);

// A line shallower than the previous one: walks left from the byte before the last, counting
// backslashes, and stops on the one at which the count from `last` drops below `now`; it and
// everything before it remain. The last byte is never counted, so the backslash a line of TABs
// only leaves at the end of the path plays no part.
Str backUpWalk(const Str& path, std::int32_t last, std::int32_t now);

// The path of a line at depth now after a line at depth last (at most one deeper) whose path
// is given, the name put behind the cut-back, the back-up walk or a backslash. Not cut: a path
// may be longer than a short string holds.
std::string nextPath(std::string_view path, std::int32_t last, std::int32_t now,
                     std::string_view name);

// "md "path"" with the path as outside text, cut at 255 bytes: a path of more than 250 bytes
// loses its closing double quote.
Str makeFolderCommand(const Str& path);

// The path fits one md command whole: at most 255 bytes as a short string, and at most 250 as
// outside text (its double quotes left out, its percent signs doubled), so that the command
// keeps its closing quote and names this very folder.
bool fitsOneCommand(std::string_view path);

// A path that names a folder Windows never makes: one of its names holds a byte no Windows name
// holds (< > : " | ? * or a control byte), or is a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// with any extension).
bool refusedByWindows(std::string_view path);

// The folder such a command names, as the interpreter reads it: the text between the double
// quotes, or to the end of the line where the cut took the closing one, with every doubled
// percent sign single again and a lone one that the cut left at the end dropped.
std::string folderNamed(const Str& makeFolderCommand);

}  // namespace tolvandrick::steps
