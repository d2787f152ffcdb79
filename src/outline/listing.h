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
//
// A size wider than its field pushes the name to the right by as many columns as it passes the
// field's right edge (Wine's field holds 10 characters: 100,000,000 takes 11). Sizes are
// right-aligned, so that edge is where the narrowest size of the listing ends (every listing the
// program reads holds a small file of its own: the runner's batch file, the listing itself), and
// a name is judged once the listing has shown it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// case-insensitively (ASCII letters only). Folders never match. In the classic layout the first
// match ends the search; in every layout the first line after the entries that is not an entry
// line ends it.
class Search {
  public:
    explicit Search(std::string_view sought);

    // Takes the next line; false once the search has ended.
    bool feed(std::string_view line);
    // The listing has no more lines.
    void finish();
    bool found() const { return found_; }

  private:
    // A file line whose name matches where its name could start: behind the blank after its
    // size, and not past the first byte that is not a blank.
    struct Candidate {
        std::size_t fieldEnd;
        std::size_t column;
    };
    void fileEntry(std::string_view line, const Entry& entry);
    void folderEntry(std::string_view line, const Entry& entry);
    void nameStartsAt(std::size_t column);
    bool nameAt(std::string_view line, std::size_t column) const;
    void end();

    std::string sought_;
    bool inEntries_ = false;
    bool ended_ = false;
    bool found_ = false;
    std::size_t column_ = 0;     // where names start, from the "." entry; 0 until it is seen
    std::size_t leftmost_ = 0;   // the leftmost name start seen so far; 0 for none
    std::size_t rightEdge_ = 0;  // where the narrowest size ends; 0 before any file line
    std::vector<Candidate> candidates_;
};

}  // namespace tolvandrick::listing
