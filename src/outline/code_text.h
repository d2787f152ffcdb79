#pragma once
// Which encoding a code file is written in. Code files were always CP936; editors of today save
// UTF-8, with or without a byte-order mark, and a UTF-8 file read as CP936 gives folders with
// garbled names.
//
// A file is read as UTF-8 when its first line begins with the byte-order mark, or when every
// line is valid UTF-8 and at least one holds a multi-byte character. Chinese text in CP936 all
// but never passes the second test: each two-byte character would have to line up with UTF-8's
// continuation bytes (80-BF), and most of them do not, so real CP936 names fail on their first
// few characters. A file of ASCII only reads the same either way and stays CP936.
//
// The verdict takes one pass over the lines before the build reads them; it keeps nothing but
// a few flags, so memory does not grow with the outline.

#include <cstddef>
#include <string_view>

namespace tolvandrick::codetext {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines are read cut at this many bytes; a line of that length may end inside a character.
inline constexpr std::size_t kLineLimit = 255;

class EncodingVote {
public:
    // The lines of the file in order, as read.
    void line(std::string_view text);
    // Nothing that follows can change the verdict.
    bool settled() const { return bom_ || !valid_; }
    bool utf8() const { return bom_ || (valid_ && multiByte_); }

private:
    bool first_ = true;
    bool bom_ = false;
    bool valid_ = true;
    bool multiByte_ = false;
};

enum class Utf8 { kInvalid, kAscii, kMultiByte };

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF). A line cut at the
// line limit may end in the first bytes of a character; that tail does not make it invalid.
Utf8 checkUtf8(std::string_view text);

// A line of a UTF-8 file, ready to convert: without the byte-order mark on the first line and
// without the incomplete character that the cut at the line limit may have left at its end.
std::string_view utf8LineText(std::string_view text, bool firstLine);

}  // namespace tolvandrick::codetext
