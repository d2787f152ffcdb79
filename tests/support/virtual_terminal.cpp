#include "support/virtual_terminal.h"

namespace tolvandrick::testing {

const std::string& Screen::row(int n) const {
    static const std::string none;
    if (n < 1 || n > static_cast<int>(rows.size())) return none;
    return rows[n - 1];
}

std::string Screen::text() const {
    std::string all;
    for (const auto& r : rows) all += r + "\n";
    return all;
}

VirtualTerminal::VirtualTerminal()
    : cells_(kRows, std::string(kColumns, ' ')),
      attrs_(kRows, std::vector<std::uint8_t>(kColumns, 0x07)) {}

void VirtualTerminal::type(std::string_view bytes) {
    for (char c : bytes) keys_.push_back(KeyEvent::ofChar(static_cast<std::uint8_t>(c)));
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
        cells_[r].assign(kColumns, ' ');
        attrs_[r].assign(kColumns, attribute_);
    }
    cursor_ = {1, 1};
    ++clears_;
}

void VirtualTerminal::moveCursor(int column, int row) {
    if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
    cursor_ = {column, row};
}

void VirtualTerminal::scrollUp() {
    cells_.erase(cells_.begin());
    cells_.push_back(std::string(kColumns, ' '));
    attrs_.erase(attrs_.begin());
    attrs_.push_back(std::vector<std::uint8_t>(kColumns, attribute_));
}

void VirtualTerminal::write(std::string_view cp936) {
    for (char c : cp936) {
        if (c == '\r') {
            cursor_.column = 1;
            continue;
        }
        if (c == '\n') {
            if (cursor_.row == kRows) {
                scrollUp();
            } else {
                ++cursor_.row;
            }
            continue;
        }
        cells_[cursor_.row - 1][cursor_.column - 1] = c;
        attrs_[cursor_.row - 1][cursor_.column - 1] = attribute_;
        if (cursor_.column < kColumns) {
            ++cursor_.column;
        } else {
            cursor_.column = 1;
            if (cursor_.row == kRows) {
                scrollUp();
            } else {
                ++cursor_.row;
            }
        }
    }
}

KeyEvent VirtualTerminal::readKeyEvent() {
    atKeys_.push_back(screen());
    if (keys_.empty()) throw KeysRanOut();
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace tolvandrick::testing
