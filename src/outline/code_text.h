#pragma once
// Which encoding a code file is written in. Code files were always CP936; editors of today save
// UTF-8, with or without a byte-order mark, and a UTF-8 file read as CP936 gives folders with
// garbled names.
//
// A file is read as UTF-8 when its first line begins with the byte-order mark, or when every
// line is valid UTF-8 and at least one holds a character of three or four bytes: every Chinese
// character is three bytes in UTF-8. Two-byte sequences alone do not count, because short CP936
// names line up with them all too often ("目录" is C4 BF C2 BC, valid UTF-8 for "Ŀ¼"); a CP936
// file that is valid UTF-8 with three-byte sequences in it is all but unheard of, since each
// would need a lead byte of E0-EF followed by two bytes of 80-BF across character bounds. A
// file of ASCII only reads the same either way and stays CP936.
//
// The verdict takes one pass over the lines before the build reads them; it keeps nothing but
// a few flags, so memory does not grow with the outline.

#include <cstddef>
#include <string_view>

namespace tolvandrick::codetext {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines are read cut at this many bytes; a line of that length may end inside a character.
inline constexpr std::size_t kLineLimit = 255;

// The most bytes a UTF-8 line takes whose CP936 form fits the line limit: three for each CP936
// byte at most, and the byte-order mark of a first line. A longer line is too long.
inline constexpr std::size_t kUtf8LineLimit = 3 * kLineLimit + kByteOrderMark.size();

class EncodingVote {
  public:
    // The lines of the file in order, as read.
    void line(std::string_view text);
    // Nothing that follows can change the verdict.
    bool settled() const { return bom_ || !valid_; }
    bool utf8() const { return bom_ || (valid_ && wide_); }

  private:
    bool first_ = true;
    bool bom_ = false;
    bool valid_ = true;
    bool wide_ = false;  // a character of three or four bytes seen
};

enum class Utf8 { kInvalid, kAscii, kTwoByteOnly, kWide };

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF). A line cut at the
// line limit may end in the first bytes of a character; that tail does not make it invalid.
Utf8 checkUtf8(std::string_view text);

// A line of a UTF-8 file, ready to convert: without the byte-order mark on the first line and,
// where the line was cut (bytes of it passed over), without the incomplete character the cut may
// have left at its end.
std::string_view utf8LineText(std::string_view text, bool firstLine, bool cut);

}  // namespace tolvandrick::codetext
