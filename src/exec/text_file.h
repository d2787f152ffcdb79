#pragma once
// A text file with the program's line rules. Reading: a line ends at CR, LF or CR LF; a line
// keeps its first 255 bytes and the rest up to its end is passed over; a Ctrl-Z ends the file
// wherever it stands. Writing: every line ends in CR LF. Every failure ends the program with
// the "Runtime error " report. Files are opened through the platform's one seam for the
// program's files (hostOpenFile), which never writes through a link.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/program_exit.h"
#include "core/short_string.h"

namespace tolvandrick {

class TextFile {
  public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    void openForReading(std::string_view name);
    void openForWriting(std::string_view name);  // created, or emptied when present
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // True when no byte is left or the next byte is a Ctrl-Z.
    bool atEnd();
    Str readLine();
    // A line by the same rules, kept up to `limit` bytes: for text that is converted before the
    // line rules of CP936 apply (a UTF-8 line takes more bytes than its CP936 form).
    std::string readLongLine(std::size_t limit);
    // Bytes of the last line read were passed over: it was longer than it keeps.
    bool lastLineCut() const { return lastLineCut_; }
    // The next byte as it stands, Ctrl-Z included, for files that are not read by lines of
    // bytes (UTF-16); -1 when none is left.
    int readByte();

    void write(std::string_view text);
    void writeLine(std::string_view text);

  private:
    [[noreturn]] void fail(int number, Failed what) const;
    int peekByte();

    std::FILE* file_ = nullptr;
    std::string name_;
    bool writing_ = false;
    bool lastLineCut_ = false;
};

}  // namespace tolvandrick
