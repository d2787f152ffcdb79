#pragma once
// Reading a dir listing: which lines describe the directory's entries, which of them are files,
// and where a file's name starts.
//
// The classic layout ("2012-05-08  14:07             1,536 plan.txt") is read by its fixed
// columns: "<DIR>" in columns 22-26 marks a folder, the size field starts at column 18, and the
// name follows the one blank behind the size. Every other layout is read by its tokens: a date
// (three groups of digits joined by "-", "/" or "."), a time (with an optional AM/PM-style
// marker before or after it), then a <DIR>-style tag or a size. Those layouts pad the time and
// the separator differently (Windows since Vista "2012/05/08  14:07", en-US "05/08/2012  02:07
// PM", Wine "2026/12/22     12:49" with two blanks before the name), but within one listing
// every name starts at the same column. That column is taken from the "." entry, and where a
// listing has none (a drive's root), from the entry whose name starts furthest left. A name's
// own leading blanks are therefore kept.

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::listing {

// Columns count from 1.
struct Entry {
    bool folder = false;
    std::size_t fieldEnd = 0;   // the last column of the tag or the size
    std::size_t nameStart = 0;  // the first non-blank column behind it; the line's size + 1 if none
};

// An entry line of any layout, classic included; nothing for a heading or summary line. The
// date may stand behind blanks: Wine pads a short date such as "2020/3/4" on the left.
std::optional<Entry> parseEntry(std::string_view line);

// The classic fixed-column rules.
bool classicDate(std::string_view line);    // yyyy-MM-dd in columns 1-10
bool classicFolder(std::string_view line);  // "<DIR>" in columns 22-26, case-insensitive
bool classicLayout(std::string_view line);  // a classic date, then HH:mm in columns 13-17
std::string_view classicName(std::string_view line);

// One pass over a listing, line by line, looking for a file of the sought name, compared
// case-insensitively (ASCII letters only). Folders never match. The first match ends the
// search, as does the first line after the entries that is not an entry line.
class Search {
  public:
    explicit Search(std::string_view sought);

    // Takes the next line; false once the search has ended.
    bool feed(std::string_view line);
    // The listing has no more lines.
    void finish();
    bool found() const { return found_; }

  private:
    void fileEntry(std::string_view line, const Entry& entry);
    void folderEntry(std::string_view line, const Entry& entry);
    bool nameAt(std::string_view line, std::size_t column) const;
    void settle(std::size_t column);
    void end();

    std::string sought_;
    bool inEntries_ = false;
    bool ended_ = false;
    bool found_ = false;
    std::size_t column_ = 0;      // where names start; 0 until the listing shows it
    std::size_t leftmost_ = 0;    // the leftmost name start seen so far; 0 for none
    std::bitset<257> matchedAt_;  // before the column is known: the columns a name matched at
};

}  // namespace tolvandrick::listing
