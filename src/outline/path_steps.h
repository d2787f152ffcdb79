#pragma once
// How the tree builder moves from the folder of one outline line to the next, the one place it
// is written: the program's build and the fuzzer both run TreeWalk. The builder keeps only the
// path of the folder made last and that line's depth; every new path is derived from them. Only
// a real backslash separates folders: the second byte of a CP936 character that happens to be
// 0x5C (as in 誠 D5 5C) belongs to its character, the way the interpreter reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/short_string.h"
#include "outline/messages.h"

namespace tolvandrick::steps {

// The path of a line at depth now after a line at depth last (at most one deeper) whose path
// is given, the name put behind the sibling cut-back, the back-up walk or a backslash:
// - sibling (now == last): the path up to and including its last backslash (nothing when it
//   holds none); a path that ends in a backslash stays whole;
// - back-up (now < last): walks left from the byte before the last, counting backslashes, and
//   stops on the one at which the count from last drops below now; it and everything before it
//   remain. The last byte is never counted, so the backslash a line of TABs only leaves at the
//   end of the path plays no part;
// - child (now == last + 1): the path, a backslash.
// Not cut: a path may be longer than a short string holds.
std::string nextPath(std::string_view path, std::int32_t last, std::int32_t now,
                     std::string_view name);

// "md "path"" with the path as outside text, cut at 255 bytes: a path of more than 250 bytes
// loses its closing double quote.
Str makeFolderCommand(const Str& path);

// The path fits one md command whole: at most 255 bytes as a short string, and at most 250 as
// outside text (its double quotes left out, its percent signs doubled), so that the command
// keeps its closing quote and names this very folder.
bool fitsOneCommand(std::string_view path);

// A path that leaves the working folder's disk, as md reads it (its double quotes left out, as
// outside text leaves them): one that starts with two separators (\ or /),
// a network share (\\host\share) or a device path of the Win32 namespaces (\\?\, \\.\), and
// one in the NT object namespace (\??\). The first line at depth one puts a backslash before
// its name, so "⇥\host\share" is such a path too.
bool networkOrDevicePath(std::string_view path);

// A path that names a folder Windows never makes: one of its names holds a byte no Windows name
// holds (< > : " | ? * or a control byte), or is a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// with any extension; the console's CONIN$ and CONOUT$).
bool refusedByWindows(std::string_view path);

// What becomes of one outline line.
struct Step {
    enum class Kind {
        kMake,       // PATH now names the line's folder: command is md of it, whole
        kNotAsked,   // no command asks for the line's folder; why says what stops it
        kDepthJump,  // more than one level below the line before: the build stops
    };
    Kind kind = Kind::kMake;
    messages::NotMade why{};
    Str command;
    // The folder the command names, as the interpreter reads it: PATH without its double quotes.
    std::string folder;
};

// The tree builder's step logic for one build, on the builder's PATH and LAST, which it writes:
// which command each outline line gets, and the lines below a folder that was never asked for
// or that md did not make. Asks nothing of the disk: the host's limit on the length of a name
// comes in as a function.
class TreeWalk {
  public:
    using NameTooLong = bool (*)(std::string_view path);

    // PATH and LAST as a build starts them (empty, 0).
    TreeWalk(Str& path, std::int32_t& last, NameTooLong nameTooLong)
        : PATH(path), LAST(last), nameTooLong_(nameTooLong) {}

    // The outline line at depth now with this name (its TABs counted off). A line whose folder
    // no command may ask for is not run: it, and every line below it, are named instead, and
    // PATH stays the path of the folder made last; the lines after them find their place as if
    // its name had held no backslash. A line too long to be read whole (lineTooLong: name is its
    // start) would name another folder than its own.
    Step take(std::int32_t now, std::string_view name, bool lineTooLong = false);

    // The md of the last step made no folder. True when that is because a line above it made
    // none; else the lines below it are told so from now on.
    bool madeNothing();

  private:
    // What keeps a line's folder from every command, in the order they are told; nothing when
    // a command may ask for it. The name's own faults come first: the lines below a folder
    // never asked for are told those, and no other reason, before the missing parent.
    static std::optional<messages::NotMade> nameRefusal(std::string_view name);
    std::optional<messages::NotMade> pathRefusal(std::string_view path) const;

    // The line not asked for, while the lines below it follow: its depth, and the path its name
    // was put behind.
    struct NotAsked {
        std::int32_t depth;
        std::string base;
    };

    Str& PATH;
    std::int32_t& LAST;
    NameTooLong nameTooLong_;
    std::optional<NotAsked> notAsked_;
    // The depth of the line whose md made nothing, while the lines below it follow.
    std::optional<std::int32_t> notMadeDepth_;
};

}  // namespace tolvandrick::steps
