/*
 * Puts together the texts the outline flows show. Rows that carry a folder's name pass it through
 * shownName and then cut the whole row with fitted. MissingFolders counts every folder not made
 * but keeps only as many as its first screen size allows, and rows() lays them out for the size
 * given when they are drawn.
 */
#include "outline/messages.h"

#include <algorithm>
#include <string>

#include "core/cp936.h"
#include "core/texts.h"

namespace tolvandrick::messages {

Str notFound(const Str& bareName) {
    return Str(text::kNotFoundStart) + bareName + text::kNotFoundEnd;
}

Str badLine(std::int64_t lineNumber, std::string_view detail) {
    return Str(text::kDepthJumpLine) + std::to_string(lineNumber) + detail;
}

std::string shownName(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        // Without the cast, a signed char would make the bytes from 0x80 up negative, and every
        // CP936 character would turn into "?".
        if (static_cast<unsigned char>(c) < 32 || c == 0x7F) c = '?';
    }
    return shown;
}

// Counts a byte as a column, which holds for CP936, where a double-byte character is two columns
// wide. With 6 columns the width is 5, so of three such characters two are kept, 4 bytes. One
// column or fewer gives an empty text.
Str fitted(std::string_view text, int columns) {
    const std::size_t width = columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t next = end + cp936::characterLength(text, end);
        if (next > width) break;
        end = next;
    }
    return Str(text.substr(0, end));
}

Str progressRow(std::int64_t number, std::int64_t total, const Str& name, int columns) {
    std::string row(text::kProgressStart);
    row += std::to_string(number) + "/" + std::to_string(total);
    row += text::kProgressName;
    row += shownName(name.view());
    return fitted(row, columns);
}

namespace {

// Beside the lines: the heading, the completion line and the row below it.
std::size_t roomFor(int screenRows) {
    // A screen of 25 rows leaves 22 for lines; one of 4 rows or fewer still gets 1.
    return screenRows > 4 ? static_cast<std::size_t>(screenRows - 3) : 1;
}

std::string_view reason(NotMade why) {
    switch (why) {
        case NotMade::kTooLong:
            return text::kNotMadeTooLong;
        case NotMade::kRefusedName:
            return text::kNotMadeRefusedName;
        case NotMade::kControlByte:
            return text::kNotMadeControlByte;
        case NotMade::kTabInName:
            return text::kNotMadeTabInName;
        case NotMade::kNetworkPath:
            return text::kNotMadeNetworkPath;
        case NotMade::kParentNotMade:
            return text::kNotMadeParent;
        case NotMade::kFileThere:
            return text::kNotMadeFileThere;
        case NotMade::kUnknown:
            break;
    }
    return text::kNotMadeUnknown;
}

}  // namespace

MissingFolders::MissingFolders(int mostRows) : room_(roomFor(mostRows)) {}

void MissingFolders::add(std::int64_t lineNumber, const Str& name, NotMade why) {
    ++count_;
    // The count goes on after the room is used up, so the heading and the number left out stay
    // right.
    if (kept_.size() < room_) kept_.push_back({lineNumber, name, why});
}

std::vector<Str> MissingFolders::rows(int screenRows, int screenColumns) const {
    std::vector<Str> rows;
    if (count_ == 0) return rows;
    // A screen that has grown since construction cannot show more lines than were kept.
    const std::size_t room = std::min(roomFor(screenRows), room_);
    rows.push_back(fitted(std::string(text::kMissingHeadStart) + std::to_string(count_) +
                              std::string(text::kMissingHeadEnd),
                          screenColumns));
    // When not all fit, the last row goes to the number of those left out.
    const bool allFit = static_cast<std::size_t>(count_) <= room;
    // With room for 22 and 30 folders not made, 21 are listed and the last row tells of 9 more;
    // with exactly 22, all are listed. With room for 1 and several missing, none is listed and
    // that row counts them all. When not all fit, kept_ holds at least room lines, so the index
    // stays in range.
    const std::size_t listed = allFit ? std::min(kept_.size(), room) : room - 1;
    for (std::size_t i = 0; i < listed; ++i) {
        std::string line(text::kMissingLineStart);
        line += std::to_string(kept_[i].lineNumber);
        line += text::kMissingLineWhy;
        line += reason(kept_[i].why);
        line += text::kMissingLineEnd;
        line += shownName(kept_[i].name.view());
        rows.push_back(fitted(line, screenColumns));
    }
    if (!allFit) {
        rows.push_back(fitted(std::string(text::kMissingMoreStart) +
                                  std::to_string(count_ - static_cast<std::int64_t>(listed)) +
                                  std::string(text::kMissingMoreEnd),
                              screenColumns));
    }
    return rows;
}

}  // namespace tolvandrick::messages
