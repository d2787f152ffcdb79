/*
 * Draws written bytes into a grid and plays back queued keys. Output passes through write, which
 * handles line ends and double-byte characters, to put, which stores one byte with the current
 * attribute and advances the cursor. Both call scrollUp when they would leave the bottom row.
 * readKeyEvent ties output to input by keeping a snapshot before it hands out a key. Cursor
 * positions count from 1 and the grid from 0, hence the subtractions of 1.
 */
#include "support/virtual_terminal.h"

#include "core/cp936.h"

namespace tolvandrick::testing {

const Cp936& Screen::row(int n) const {
    // Static, because a reference to it is returned.
    static const Cp936 none;
    if (n < 1 || n > static_cast<int>(rows.size())) return none;
    return rows[n - 1];
}

Cp936 Screen::text() const {
    Cp936 all;
    for (const auto& r : rows) all += r + "\n";
    return all;
}

VirtualTerminal::VirtualTerminal(int columns)
    : columns_(columns),
      cells_(kRows, std::string(columns, ' ')),
      attrs_(kRows, std::vector<std::uint8_t>(columns, 0x07)) {}

void VirtualTerminal::type(std::string_view bytes) {
    for (char c : bytes) keys_.push_back(KeyEvent::ofChar(static_cast<std::uint8_t>(c)));
}

void VirtualTerminal::paste(std::string_view bytes) {
    for (char c : bytes) keys_.push_back(KeyEvent::pasted(static_cast<std::uint8_t>(c)));
    keys_.push_back(KeyEvent::endOfPaste());
}

Screen VirtualTerminal::screen() const {
    Screen s;
    for (const auto& line : cells_) {
        auto end = line.find_last_not_of(' ');
        s.rows.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
    }
    s.cursor = cursor_;
    s.attribute = attribute_;
    return s;
}

std::uint8_t VirtualTerminal::attributeAt(int column, int row) const {
    return attrs_[row - 1][column - 1];
}

void VirtualTerminal::clear() {
    for (int r = 0; r < kRows; ++r) {
        cells_[r].assign(columns_, ' ');
        // Cleared cells take the attribute now set, not the initial 0x07.
        attrs_[r].assign(columns_, attribute_);
    }
    cursor_ = {1, 1};
    ++clears_;
}

void VirtualTerminal::moveCursor(int column, int row) {
    // A move outside the grid is ignored whole; put indexes by the cursor without checking it.
    if (column < 1 || column > columns_ || row < 1 || row > kRows) return;
    cursor_ = {column, row};
}

void VirtualTerminal::scrollUp() {
    cells_.erase(cells_.begin());
    cells_.push_back(std::string(columns_, ' '));
    attrs_.erase(attrs_.begin());
    attrs_.push_back(std::vector<std::uint8_t>(columns_, attribute_));
}

// A double-byte character that would straddle the right edge leaves the last column blank and
// starts the next row, as the Windows console draws it.
void VirtualTerminal::write(std::string_view cp936) {
    for (std::size_t i = 0; i < cp936.size();) {
        const char c = cp936[i];
        if (c == '\r') {
            cursor_.column = 1;
            ++i;
            continue;
        }
        // The column stays as it is: only '\r' returns it to 1.
        if (c == '\n') {
            if (cursor_.row == kRows) {
                scrollUp();
            } else {
                ++cursor_.row;
            }
            ++i;
            continue;
        }
        const std::size_t length = cp936::characterLength(cp936, i);
        // This put fills the last column and wraps the cursor itself, so the pair lands in columns
        // 1 and 2.
        if (length == 2 && cursor_.column == columns_) put(' ');
        for (std::size_t k = 0; k < length; ++k) put(cp936[i + k]);
        i += length;
    }
}

void VirtualTerminal::put(char c) {
    cells_[cursor_.row - 1][cursor_.column - 1] = c;
    attrs_[cursor_.row - 1][cursor_.column - 1] = attribute_;
    if (cursor_.column < columns_) {
        ++cursor_.column;
        return;
    }
    // The wrap comes at once, not with the next byte: after 80 bytes from column 1 of an 80-column
    // row, the cursor is already on the next row, and a '\n' then moves it one further.
    cursor_.column = 1;
    if (cursor_.row == kRows) {
        scrollUp();
    } else {
        ++cursor_.row;
    }
}

KeyEvent VirtualTerminal::readKeyEvent() {
    // Recorded before the queue is checked, so the screen on which the keys ran out is kept too.
    atKeys_.push_back(screen());
    if (keys_.empty()) throw KeysRanOut();
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace tolvandrick::testing
