#pragma once
// The lines of a code file as the tree builder takes them: CP936 text, whatever the encoding the
// file was saved in. CP936 and UTF-8 files are read by the byte line rules of the text file and
// a UTF-8 line is converted; a file that begins with a UTF-16 byte-order mark (what Windows
// editors save as "Unicode", little-endian FF FE or big-endian FE FF) is read in code units.
//
// UTF-16 lines follow the same rules in code units: CR, LF and CR LF end a line, U+001A
// (Ctrl-Z) ends the file where it stands and the line it stands in is still used. A character
// CP936 cannot hold makes the line unusable, as in a UTF-8 file; so does what is not UTF-16 at
// all: a surrogate without its partner, or a lone byte at the end of a file whose byte count is
// odd. Only one line is held at a time, so memory stays flat however long the file is.
//
// The 255-byte limit of a line is one of CP936 bytes, whatever the file's encoding: a UTF-8 or
// UTF-16 line is measured once converted (84 Chinese characters are 168 bytes in CP936 but 252
// in UTF-8). A line longer than that is too long, never cut into a name of another folder: it
// keeps as many whole characters as fit, to be named by, and the rest of it is passed over.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/short_string.h"
#include "exec/text_file.h"

namespace tolvandrick::codetext {

enum class Encoding { kCp936, kUtf8, kUtf16Le, kUtf16Be };

// The encoding a first line (read by the byte line rules) announces by a UTF-16 byte-order mark.
std::optional<Encoding> utf16Mark(std::string_view firstLine);

enum class LineFault {
    kNone,
    kUnconvertible,  // a character CP936 cannot hold
    kNotUtf16,       // a lone surrogate, or a file that ends inside a code unit
};

struct CodeLine {
    Str text;
    LineFault fault = LineFault::kNone;
    // The line passes 255 bytes of CP936: text is only its start.
    bool tooLong = false;
};

// A UTF-16 file's code units, after the byte-order mark, as lines of CP936.
class Utf16Lines {
  public:
    // next gives the file's next byte, -1 when none is left.
    Utf16Lines(bool bigEndian, std::function<int()> next);

    CodeLine read();
    // No code unit is left, or the next is a Ctrl-Z.
    bool atEnd();

  private:
    static constexpr long kNoUnit = -1;    // the file has ended
    static constexpr long kLoneByte = -2;  // it ended inside a code unit
    long takeUnit();
    long peekUnit();
    void add(char32_t character, CodeLine& line);

    bool bigEndian_;
    std::function<int()> next_;
    std::optional<long> peeked_;
    bool ended_ = false;
};

// A code file's lines in CP936, read from a text file opened on it (the byte-order mark of a
// UTF-16 file is skipped here).
class CodeLines {
  public:
    CodeLines(TextFile& file, Encoding encoding);

    CodeLine read();
    bool atEnd();

  private:
    TextFile& file_;
    Encoding encoding_;
    std::optional<Utf16Lines> utf16_;
    bool first_ = true;
};

// What the first pass over a code file learns: how its lines are to be read, and how many
// outline lines (lines with text, each one folder) it holds.
struct Survey {
    Encoding encoding = Encoding::kCp936;
    std::int64_t outlineLines = 0;
};

// Opens the file named, reads it to its end and closes it again.
Survey surveyCodeFile(TextFile& file, std::string_view name);

// What keeps a folder name (the line's text after its leading TABs) out of a command line: a
// TAB, which no Windows name may hold, or another control byte below 32 (a NUL makes cmd.exe
// spin for ever). DEL (127) is no such byte: Windows makes a folder of a name that holds it.
struct NameFault {
    std::uint8_t byte = 0;
};
std::optional<NameFault> nameFault(std::string_view name);

}  // namespace tolvandrick::codetext
