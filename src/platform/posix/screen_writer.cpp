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
    for (char c : cp936) {
        const auto b = static_cast<std::uint8_t>(c);
        if (heldLead_) {
            const std::uint8_t lead = *heldLead_;
            heldLead_.reset();
            if (cp936::isTrailByte(b)) {
                pair(lead, b);
                continue;
            }
            cell("?");
        }
        if (b == '\r') {
            out_ += '\r';
            column_ = 1;
        } else if (b == '\n') {
            lineFeed();
        } else if (cp936::isLeadByte(b)) {
            heldLead_ = b;  // the line editor echoes a character a byte at a time
        } else if (b == '\t') {
            cell(" ");
        } else if (b < 0x20 || b == 0x7F) {
            cell("?");  // a control byte would act on the terminal instead of being shown
        } else if (b < 0x80) {
            cell(std::string_view(&c, 1));
        } else {
            auto shown = toTerminal_(std::string_view(&c, 1));
            cell(shown ? *shown : "?");
        }
    }
}

void ScreenWriter::clear() {
    heldLead_.reset();
    useAttribute();
    out_ += "\x1b[H\x1b[2J";
    column_ = 1;
    row_ = 1;
}

void ScreenWriter::setColumns(int terminalColumns) {
    columns_ = terminalColumns < 2 ? 2 : terminalColumns > kColumns ? kColumns : terminalColumns;
    if (column_ > columns_) column_ = columns_;
}

void ScreenWriter::moveCursor(int column, int row) {
    if (column < 1 || column > columns_ || row < 1 || row > kRows) return;
    finishCharacter();
    column_ = column;
    row_ = row;
    out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

CursorPosition ScreenWriter::cursor() const {
    if (!heldLead_) return {column_, row_};
    if (column_ < columns_) return {column_ + 1, row_};
    return {1, row_ < kRows ? row_ + 1 : kRows};
}

void ScreenWriter::finishCharacter() {
    if (!heldLead_) return;
    heldLead_.reset();
    cell("?");
}

void ScreenWriter::resumeAfterOthers() {
    finishCharacter();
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

void ScreenWriter::cell(std::string_view shown) {
    useAttribute();
    out_ += shown;
    ++column_;
    wrapPastEdge();
}

// A two-column character never straddles the right edge: like a terminal, the console leaves
// the last column blank and starts the character on the next row.
void ScreenWriter::pair(std::uint8_t lead, std::uint8_t trail) {
    if (column_ == columns_) cell(" ");
    const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
    auto shown = toTerminal_(std::string_view(bytes, 2));
    useAttribute();
    out_ += shown ? *shown : "??";
    column_ += 2;
    // Where the terminal shows it one column wide, the cursor is put where the window has it.
    if (shown && utf8Terminal_ && !surelyWide(firstCodePoint(*shown)) && column_ <= columns_) {
        out_ += "\x1b[" + std::to_string(column_) + "G";
    }
    wrapPastEdge();
}

void ScreenWriter::lineFeed() {
    useAttribute();  // a scrolled-in row takes the current background
    out_ += '\n';
    if (row_ < kRows) ++row_;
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
