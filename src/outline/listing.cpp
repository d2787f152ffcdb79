/*
 * Reads a dir listing line by line to tell whether it holds a file of one name. Token helpers and
 * fixed-column helpers classify a line, and Search::feed picks between them. A classic line is
 * compared at once; for other layouts feed gathers candidates while it learns the name column and
 * the narrowest size, and end() judges them when the entries are over. So finish() must follow the
 * last line, or a listing that stops among its entries leaves its candidates unjudged.
 */
#include "outline/listing.h"

#include <algorithm>

#include "core/ascii.h"

namespace tolvandrick::listing {
namespace {

using ascii::isDigit;
using ascii::upcased;

// A run of non-blank bytes, [begin, end) counted from 0.
struct Token {
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::optional<Token> nextToken(std::string_view line, std::size_t from) {
    std::size_t begin = line.find_first_not_of(' ', from);
    if (begin == std::string_view::npos) return std::nullopt;
    std::size_t end = line.find(' ', begin);
    return Token{begin, end == std::string_view::npos ? line.size() : end};
}

std::string_view textOf(std::string_view line, Token t) {
    return line.substr(t.begin, t.end - t.begin);
}

// Three groups of digits joined by one and the same separator.
bool isDate(std::string_view t) {
    // Digits at both ends mean that a separator is never the first byte, so t[i - 1] below stays
    // in range, and that the last group is not empty.
    if (t.empty() || !isDigit(t.front()) || !isDigit(t.back())) return false;
    char separator = 0;
    int groups = 1;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (isDigit(c)) continue;
        if (c != '-' && c != '/' && c != '.') return false;
        if (separator != 0 && c != separator) return false;
        if (!isDigit(t[i - 1])) return false;
        separator = c;
        ++groups;
    }
    return groups == 3;
}

// Hours and minutes (and seconds), perhaps with a marker glued on, as in "12:52p".
bool isTime(std::string_view t) {
    std::size_t i = 0;
    int groups = 0;
    for (;;) {
        std::size_t digits = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
        // Reached again after each colon, so "14:" fails here for want of minutes.
        if (digits == 0) return false;
        ++groups;
        if (i < t.size() && t[i] == ':') {
            ++i;
            continue;
        }
        break;
    }
    if (groups < 2 || groups > 3) return false;
    for (; i < t.size(); ++i) {
        char c = ascii::upcase(t[i]);
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// A loose test that also accepts the bytes of "下午"; it means something only beside the time, where
// parseEntry applies it.
bool isMarker(std::string_view t) {
    return !t.empty() && !isDigit(t.front()) && t.front() != '<';
}

bool isTag(std::string_view t) {
    return t.size() >= 3 && t.front() == '<' && t.back() == '>';
}

bool isSize(std::string_view t) {
    if (t.empty() || !isDigit(t.front())) return false;
    for (char c : t) {
        if (!isDigit(c) && c != ',' && c != '.') return false;
    }
    return true;
}

bool isFolderTag(std::string_view t) {
    std::string tag = upcased(t);
    return tag == "<DIR>" || tag == "<JUNCTION>" || tag == "<SYMLINKD>";
}

// The byte at a 1-based column; 0 beyond the line.
char at(std::string_view line, std::size_t column) {
    // The 0 is neither a blank nor a digit, so loops that skip either one stop at the line's end.
    return column >= 1 && column <= line.size() ? line[column - 1] : 0;
}

// The column must be at least 1, since 0 would wrap around in the subtraction.
std::string_view from(std::string_view line, std::size_t column) {
    return column <= line.size() ? line.substr(column - 1) : std::string_view();
}

}  // namespace

std::optional<Entry> parseEntry(std::string_view line) {
    auto date = nextToken(line, 0);
    if (!date || !isDate(textOf(line, *date))) return std::nullopt;
    Entry entry;
    // A marker such as "PM" or "下午" may stand before the time or after it.
    auto token = nextToken(line, date->end);
    if (token && isMarker(textOf(line, *token))) token = nextToken(line, token->end);
    if (!token || !isTime(textOf(line, *token))) return std::nullopt;
    token = nextToken(line, token->end);
    if (token && isMarker(textOf(line, *token))) token = nextToken(line, token->end);
    if (!token) return std::nullopt;
    std::string_view field = textOf(line, *token);
    if (isTag(field)) {
        // Any other tag, such as "<SYMLINK>", leaves the entry a file.
        entry.folder = isFolderTag(field);
    } else if (!isSize(field)) {
        return std::nullopt;
    }
    // The token's end, exclusive and counted from 0, is the same number as its last column counted
    // from 1. In "2012/05/08  14:07             1,536 plan.txt" the size gives fieldEnd 35, and
    // the name found at index 36 gives nameStart 37.
    entry.fieldEnd = token->end;
    std::size_t name = line.find_first_not_of(' ', token->end);
    entry.nameStart = (name == std::string_view::npos ? line.size() : name) + 1;
    return entry;
}

bool classicDate(std::string_view line) {
    for (std::size_t column : {1, 2, 3, 4, 6, 7, 9, 10}) {
        if (!isDigit(at(line, column))) return false;
    }
    return at(line, 5) == '-' && at(line, 8) == '-';
}

bool classicFolder(std::string_view line) {
    std::string tag;
    // On a short line the missing columns add zero bytes, so the comparison fails without a length
    // check.
    for (std::size_t column = 22; column <= 26; ++column) tag += ascii::upcase(at(line, column));
    return tag == "<DIR>";
}

bool classicLayout(std::string_view line) {
    if (!classicDate(line) || at(line, 11) != ' ' || at(line, 12) != ' ') return false;
    for (std::size_t column : {13, 14, 16, 17}) {
        if (!isDigit(at(line, column))) return false;
    }
    if (at(line, 15) != ':' || at(line, 18) != ' ') return false;
    // A marker after the minutes shifts every column behind it: not this layout.
    std::size_t next = 18;
    while (at(line, next) == ' ') ++next;
    char c = at(line, next);
    return c == 0 || isDigit(c);
}

// Skips blanks, then digits and commas, then exactly one blank: a second blank behind the size
// belongs to the name.
std::string_view classicName(std::string_view line) {
    std::size_t column = 18;
    while (at(line, column) == ' ') ++column;
    while (isDigit(at(line, column)) || at(line, column) == ',') ++column;
    return from(line, column + 1);
}

Search::Search(std::string_view sought) : sought_(upcased(sought)) {}

bool Search::feed(std::string_view line) {
    if (ended_) return false;
    auto entry = parseEntry(line);
    if (!inEntries_) {
        // Headings before the first entry are passed over; from that entry on, a line that fits no
        // layout ends the search.
        if (!classicDate(line) && !entry) return true;
        inEntries_ = true;
    }
    // Layouts with another date format can hold "<DIR>" in these same columns, so the entry still
    // goes to folderEntry, where a "." may fix the name column.
    if (classicFolder(line)) {
        if (entry && entry->folder) folderEntry(line, *entry);
        return !ended_;
    }
    // A line with a classic date that parseEntry cannot read is still taken by its fixed columns
    // rather than ending the search.
    if (classicLayout(line) || (classicDate(line) && !entry)) {
        if (upcased(classicName(line)) == sought_) {
            found_ = true;
            end();
        }
        return !ended_;
    }
    if (!entry) {
        end();
        return false;
    }
    if (entry->folder) {
        folderEntry(line, *entry);
    } else {
        fileEntry(line, *entry);
    }
    return !ended_;
}

void Search::finish() {
    if (!ended_) end();
}

bool Search::nameAt(std::string_view line, std::size_t column) const {
    return upcased(from(line, column)) == sought_;
}

void Search::nameStartsAt(std::size_t column) {
    if (leftmost_ == 0 || column < leftmost_) leftmost_ = column;
}

// Only at one column can the rest of a line be as long as the sought name.
void Search::fileEntry(std::string_view line, const Entry& entry) {
    nameStartsAt(entry.nameStart);
    if (rightEdge_ == 0 || entry.fieldEnd < rightEdge_) rightEdge_ = entry.fieldEnd;
    // Keeps the unsigned subtraction below from wrapping when the sought name is longer than the
    // line.
    if (line.size() + 1 < sought_.size()) return;
    const std::size_t column = line.size() + 1 - sought_.size();
    // A start left of nameStart gives the name leading blanks. Whether those are part of it or
    // mere padding is not known yet, so a match is only a candidate.
    if (column < entry.fieldEnd + 2 || column > entry.nameStart) return;
    if (nameAt(line, column)) candidates_.push_back({entry.fieldEnd, column});
}

void Search::folderEntry(std::string_view line, const Entry& entry) {
    nameStartsAt(entry.nameStart);
    std::string_view name = from(line, entry.nameStart);
    // The names "." and ".." have no leading blanks, so their start is the true name column; the
    // first one seen is kept.
    if (column_ == 0 && (name == "." || name == "..")) column_ = entry.nameStart;
}

// Judges each candidate against the column its name should start at. If the narrowest size ends at
// column 37 and names start at 40, a size ending at 38 is pushed by 1 and its name must start at
// 41. The lower bound fieldEnd + 2 keeps one blank between size and name. A match already found in
// the classic layout stays found.
void Search::end() {
    const std::size_t names = column_ != 0 ? column_ : leftmost_;
    for (const Candidate& c : candidates_) {
        const std::size_t pushed = c.fieldEnd > rightEdge_ ? c.fieldEnd - rightEdge_ : 0;
        if (c.column == std::max(names + pushed, c.fieldEnd + 2)) found_ = true;
    }
    candidates_.clear();
    ended_ = true;
}

}  // namespace tolvandrick::listing
