#pragma once
// The location of a code file as the user types or drags it, and the name its copy gets in the
// working directory.

#include <string>
#include <string_view>

#include "core/short_string.h"

namespace tolvandrick::location {

// A location holding a blank (or another byte that would end the argument, or one the
// interpreter would take for an operator) gets a double quote at either end where it has none;
// any other loses one at either end.
Str spaceRule(Str location);

// The copy that brings a location, after the space rule, into the working directory: "copy "
// and the location as outside text, in double quotes when the rule found a blank (even one the
// rule's own quotes pushed off the end of a 255-byte location). Not cut: longer than a command
// holds, it would name another place, and it is not run.
std::string copyText(const Str& location, bool blank);

// The part after the last real backslash (on a POSIX host also after the last "/"), without a
// double quote at its start and one at its end. The location is taken with a backslash put in
// front, as one short string, so a location of 255 bytes loses its last byte here.
Str bareName(const Str& location, bool posixPaths);

// POSIX terminals paste a dragged file as a single-quoted shell word ('/home/me/My Files/a.txt',
// a quote inside written '\''), often with a blank behind. Such a line gives the path it quotes;
// any other line is returned as it is.
Str unwrapShellQuotes(const Str& typed);

// A location or folder as a user of a POSIX system gives it: a dragged file in single quotes
// (above); a path that starts with "/", "./" or "~/" (or is "~") as a terminal or a file manager
// writes it, a backslash standing for the character after it ("my\ dir", "\(1\)") and blanks
// at the end left out; "~" at its start is the home folder (given in the program's spelling;
// where there is none, or the path would not fit, it is left as typed). Anything else, a
// Windows path above all, is returned as it is.
Str fromPosixShell(const Str& typed, std::string_view homeFolder);

}  // namespace tolvandrick::location
