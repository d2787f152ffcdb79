#include "platform/posix/screen_writer.h"

#include "core/cp936.h"
#include "core/utf8.h"

namespace tolvandrick::posix {
namespace {

// Windows numbers the colour bits blue, green, red; ANSI numbers them red, green, blue.
int ansiColour(int windowsColour) {
    return ((windowsColour & 1) << 2) | (windowsColour & 2) | ((windowsColour & 4) >> 2);
}

// The first character of what the tables made of one CP936 character.
char32_t firstCodePoint(std::string_view shown) {
    std::size_t at = 0;
    return shown.empty() ? 0 : utf8::nextCodePoint(shown, at).value_or(0);
}

// Characters every terminal shows two columns wide. Others that CP936 holds in two bytes
// (circled digits, Greek, box drawing) are one column in many terminals and two in some.
bool surelyWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
           (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

}  // namespace

std::string sgrFor(std::uint8_t attribute) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const int fg = (foreground & 8 ? 90 : 30) + ansiColour(foreground & 7);
    const int bg = (attribute & 0x80 ? 100 : 40) + ansiColour(background);
    return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

void ScreenWriter::write(std::string_view cp936) {
    drew({Drawing::Kind::kText, std::string(cp936)});
    if (!cp936.empty()) blank_ = false;
    for (char c : cp936) {
        const auto b = static_cast<std::uint8_t>(c);
        if (heldLead_) {
            const std::uint8_t lead = *heldLead_;
            heldLead_.reset();
            if (cp936::isTrailByte(b)) {
                pair(lead, b);
                continue;
            }
            cell('?', "?");
        }
        if (b == '\r') {
            out_ += '\r';
            column_ = 1;
        } else if (b == '\n') {
            lineFeed();
        } else if (cp936::isLeadByte(b)) {
            heldLead_ = b;  // the line editor echoes a character a byte at a time
        } else if (b == '\t') {
            cell(' ', " ");
        } else if (b < 0x20 || b == 0x7F) {
            cell('?', "?");  // a control byte would act on the terminal instead of being shown
        } else if (b < 0x80) {
            cell(c, std::string_view(&c, 1));
        } else {
            auto shown = toTerminal_(std::string_view(&c, 1));
            cell(shown ? c : '?', shown ? *shown : "?");
        }
    }
}

// A command's clear right after the one behind the command before it (the runner clears before
// and after every command) adds nothing.
void ScreenWriter::clear() {
    sinceClear_.clear();
    sinceClearKnown_ = true;
    clearedIn_ = attribute_;
    heldLead_.reset();
    if (blank_ && shownAttribute_ == attribute_) return;
    useAttribute();
    out_ += clearBytes();
    column_ = 1;
    row_ = 1;
    Row blank;
    blank.fill(Cell{' ', attribute_});
    shown_.fill(blank);  // row by row, as whole copies: every command of a build clears
    blank_ = true;
}

void ScreenWriter::setColumns(int terminalColumns) {
    columns_ = terminalColumns < 2 ? 2 : terminalColumns > kColumns ? kColumns : terminalColumns;
    if (column_ > columns_) column_ = columns_;
}

// Clearing from the home position counts as clearing the whole screen there too; from the
// second row on it does not.
std::string_view ScreenWriter::clearBytes() const {
    return clearByRows_ ? "\x1b[H\x1b[2K\x1b[2H\x1b[J\x1b[H" : "\x1b[H\x1b[2J";
}

void ScreenWriter::setRows(int terminalRows) {
    rows_ = terminalRows < 2 ? 2 : terminalRows > kRows ? kRows : terminalRows;
    if (row_ > rows_) row_ = rows_;
}

void ScreenWriter::resize(int terminalColumns, int terminalRows) {
    const int columns = columns_;
    const int rows = rows_;
    setColumns(terminalColumns);
    setRows(terminalRows);
    if ((columns == columns_ && rows == rows_) || !sinceClearKnown_) return;
    std::vector<Drawing> drawn;
    drawn.swap(sinceClear_);
    const std::uint8_t attribute = attribute_;
    attribute_ = clearedIn_;
    clear();
    for (const Drawing& d : drawn) {
        switch (d.kind) {
            case Drawing::Kind::kText:
                write(d.text);
                break;
            case Drawing::Kind::kMove:
                moveCursor(d.column, d.row);
                break;
            case Drawing::Kind::kAttribute:
                setAttribute(d.attribute);
                break;
        }
    }
    attribute_ = attribute;
}

// Text written in pieces is one drawing.
void ScreenWriter::drew(Drawing drawing) {
    if (!sinceClearKnown_) return;
    if (drawing.kind == Drawing::Kind::kText && !sinceClear_.empty() &&
        sinceClear_.back().kind == Drawing::Kind::kText) {
        sinceClear_.back().text += drawing.text;
        return;
    }
    sinceClear_.push_back(std::move(drawing));
}

void ScreenWriter::setAttribute(std::uint8_t attribute) {
    if (attribute != attribute_) drew({Drawing::Kind::kAttribute, {}, 0, 0, attribute});
    attribute_ = attribute;
}

void ScreenWriter::moveCursor(int column, int row) {
    drew({Drawing::Kind::kMove, {}, column, row});
    if (column < 1 || column > columns_ || row < 1 || row > rows_) return;
    finishCharacter();
    column_ = column;
    row_ = row;
    out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    blank_ = false;
}

CursorPosition ScreenWriter::cursor() const {
    if (!heldLead_) return {column_, row_};
    if (column_ < columns_) return {column_ + 1, row_};
    return {1, row_ < rows_ ? row_ + 1 : rows_};
}

void ScreenWriter::finishCharacter() {
    if (!heldLead_) return;
    heldLead_.reset();
    cell('?', "?");
}

void ScreenWriter::resumeAfterOthers() {
    sinceClearKnown_ = false;
    sinceClear_.clear();
    finishCharacter();
    blank_ = false;
    shownAttribute_.reset();
    out_ += "\x1b[H";
    column_ = 1;
    row_ = 1;
}

std::string ScreenWriter::takeOutput() {
    std::string taken;
    taken.swap(out_);
    return taken;
}

void ScreenWriter::redraw() {
    out_.clear();
    blank_ = false;
    shownAttribute_.reset();
    for (int row = 1; row <= rows_; ++row) {
        out_ += "\x1b[" + std::to_string(row) + ";1H";
        out_ += shownRow(shown_[static_cast<std::size_t>(row - 1)], columns_, true);
    }
    useAttribute();
    out_ += "\x1b[" + std::to_string(row_) + ";" + std::to_string(column_) + "H";
}

std::string ScreenWriter::asText() const {
    auto blank = [](const Row& row) {
        for (const Cell& c : row) {
            if (c.byte != ' ') return false;
        }
        return true;
    };
    int last = column_ == 1 ? row_ - 1 : row_;
    for (int row = last + 1; row <= rows_; ++row) {
        if (!blank(shown_[static_cast<std::size_t>(row - 1)])) last = row;
    }
    std::string text;
    ScreenWriter plain(toTerminal_, utf8Terminal_);
    for (int row = 1; row <= last; ++row) {
        const Row& cells = shown_[static_cast<std::size_t>(row - 1)];
        int end = columns_;
        while (end > 0 && cells[static_cast<std::size_t>(end - 1)].byte == ' ') --end;
        text += plain.shownRow(cells, end, false) + "\r\n";
    }
    return text;
}

std::string ScreenWriter::shownRow(const Row& row, int endColumn, bool colours) {
    std::string out;
    for (int column = 1; column <= endColumn; ++column) {
        const Cell& here = row[static_cast<std::size_t>(column - 1)];
        if (colours && shownAttribute_ != here.attribute) {
            out += sgrFor(here.attribute);
            shownAttribute_ = here.attribute;
        }
        const auto b = static_cast<std::uint8_t>(here.byte);
        if (b < 0x80) {
            out += here.byte;
        } else if (cp936::isLeadByte(b) && column < kColumns &&
                   cp936::isTrailByte(
                       static_cast<std::uint8_t>(row[static_cast<std::size_t>(column)].byte))) {
            out +=
                shownPair(b, static_cast<std::uint8_t>(row[static_cast<std::size_t>(column)].byte),
                          column + 2);
            ++column;
        } else {
            auto shown =
                cp936::isLeadByte(b) ? std::nullopt : toTerminal_(std::string_view(&here.byte, 1));
            out += shown ? *shown : "?";
        }
    }
    return out;
}

void ScreenWriter::cell(char cp936, std::string_view shown) {
    useAttribute();
    out_ += shown;
    shown_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
        Cell{cp936, attribute_};
    ++column_;
    wrapPastEdge();
}

std::string ScreenWriter::shownPair(std::uint8_t lead, std::uint8_t trail, int nextColumn) const {
    const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
    auto shown = toTerminal_(std::string_view(bytes, 2));
    if (!shown) return "??";
    // Where the terminal shows it one column wide, the cursor is put where the window has it.
    if (utf8Terminal_ && !surelyWide(firstCodePoint(*shown)) && nextColumn <= columns_) {
        return *shown + "\x1b[" + std::to_string(nextColumn) + "G";
    }
    return *shown;
}

// A two-column character never straddles the right edge: like a terminal, the console leaves
// the last column blank and starts the character on the next row.
void ScreenWriter::pair(std::uint8_t lead, std::uint8_t trail) {
    if (column_ == columns_) cell(' ', " ");
    useAttribute();
    out_ += shownPair(lead, trail, column_ + 2);
    Row& row = shown_[static_cast<std::size_t>(row_ - 1)];
    row[static_cast<std::size_t>(column_ - 1)] = Cell{static_cast<char>(lead), attribute_};
    row[static_cast<std::size_t>(column_)] = Cell{static_cast<char>(trail), attribute_};
    column_ += 2;
    wrapPastEdge();
}

void ScreenWriter::lineFeed() {
    useAttribute();  // a scrolled-in row takes the current background
    out_ += '\n';
    if (row_ < rows_) {
        ++row_;
        return;
    }
    const auto bottom = static_cast<std::size_t>(rows_);
    for (std::size_t row = 1; row < bottom; ++row) shown_[row - 1] = shown_[row];
    shown_[bottom - 1].fill(Cell{' ', attribute_});
}

// The console moves to the next row as soon as the last column is written; a terminal waits
// for the next character, so the move is made explicit.
void ScreenWriter::wrapPastEdge() {
    if (column_ <= columns_) return;
    out_ += '\r';
    column_ = 1;
    lineFeed();
}

void ScreenWriter::useAttribute() {
    if (shownAttribute_ == attribute_) return;
    out_ += sgrFor(attribute_);
    shownAttribute_ = attribute_;
}

}  // namespace tolvandrick::posix
