#include "exec/line_editor.h"

#include <algorithm>

#include "core/cp936.h"
#include "exec/console.h"

namespace tolvandrick {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

// The control keys of a shell's prompt (Emacs keys, as readline has them).
constexpr std::uint8_t kControlA = 1;   // to the start of the line
constexpr std::uint8_t kControlB = 2;   // a character back
constexpr std::uint8_t kControlE = 5;   // to the end
constexpr std::uint8_t kControlF = 6;   // a character on
constexpr std::uint8_t kControlK = 11;  // erase to the end
constexpr std::uint8_t kControlU = 21;  // erase to the start
constexpr std::uint8_t kControlW = 23;  // erase the word before the cursor

// Cells from a to b, reading the rows of the given width one after the other.
int cellsBetween(CursorPosition a, CursorPosition b, int width) {
    return (b.row - a.row) * width + (b.column - a.column);
}

bool operator!=(CursorPosition a, CursorPosition b) {
    return a.column != b.column || a.row != b.row;
}

// A control byte kept in the line is echoed as one cell, as the POSIX terminal shows it: the
// Windows console would act on it instead (a TAB to the next tab stop, a line feed a row down)
// and leave the echo elsewhere than the line.
std::string shown(std::string_view bytes) {
    std::string cells(bytes);
    for (char& c : cells) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == kTab) {
            c = ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return cells;
}

}  // namespace

LineEditor::LineEditor(Terminal& terminal)
    : terminal_(terminal),
      promptKeys_(terminal.hasPromptKeys()),
      start_(terminal.cursor()),
      width_(std::max(terminal.columns(), 2)),
      shown_(start_) {}

Str LineEditor::run() {
    while (!take(terminal_.readKeyEvent())) {
    }
    return Str(line_);
}

bool LineEditor::take(KeyEvent key) {
    if (key.unheld) {
        if (!skippingPaste_ || !key.fromPaste()) {
            lead_.reset();
            type(std::string_view(&Console::kUnheld, 1));
        }
        if (!key.fromPaste()) skippingPaste_ = false;
        return false;
    }
    if (key.fromPaste()) {
        takePasted(key);
        return false;
    }
    skippingPaste_ = false;
    if (key.isExtended()) {
        lead_.reset();
        return takeExtended(key.extended);
    }
    if (promptKeys_ && takePromptKey(key.character)) {
        lead_.reset();
        return false;
    }
    switch (key.character) {
        case kEnter:
            lead_.reset();
            finish();
            return true;
        case kBackspace:
            lead_.reset();
            backspace();
            return false;
        case kEscape:
            lead_.reset();
            clearLine();
            return false;
        default:
            takeText(key.character);
            return false;
    }
}

bool LineEditor::takeExtended(std::uint8_t code) {
    switch (code) {
        case keycode::kKeypadEnter:
            finish();
            return true;
        case keycode::kKeypadSlash:
            takeText('/');
            break;
        case keycode::kLeft:
            if (at_ > 0) at_ = characterBefore(at_);
            place(cursorAt(at_));
            break;
        case keycode::kRight:
            if (at_ < line_.size()) at_ += characterLength(at_);
            place(cursorAt(at_));
            break;
        case keycode::kHome:
            at_ = 0;
            place(cursorAt(at_));
            break;
        case keycode::kEnd:
            at_ = line_.size();
            place(cursorAt(at_));
            break;
        default:
            break;
    }
    return false;
}

// Each moves by whole characters or erases whole characters, as the keys of the PC keyboard do.
bool LineEditor::takePromptKey(std::uint8_t character) {
    switch (character) {
        case kControlA:
            takeExtended(keycode::kHome);
            return true;
        case kControlE:
            takeExtended(keycode::kEnd);
            return true;
        case kControlB:
            takeExtended(keycode::kLeft);
            return true;
        case kControlF:
            takeExtended(keycode::kRight);
            return true;
        case kControlU:
            erase(0, at_);
            return true;
        case kControlK:
            erase(at_, line_.size());
            return true;
        case kControlW:
            erase(wordStartBefore(at_), at_);
            return true;
        default:
            return false;
    }
}

// A paste is text: it types its characters up to its first line end, never presses Enter and
// edits nothing; whatever follows that line end is dropped with the rest of the paste.
void LineEditor::takePasted(KeyEvent key) {
    if (key.paste == KeyEvent::Paste::kEnd) {
        skippingPaste_ = false;
        lead_.reset();
        return;
    }
    if (skippingPaste_) return;
    const std::uint8_t c = key.character;
    if (c == '\r' || c == '\n') {
        skippingPaste_ = true;
        lead_.reset();
    } else if (c >= 0x20 || c == kTab) {
        takeText(c);
    }
}

// The two bytes of a double-byte character come as two keys. A lead byte whose second byte
// does not follow at once is dropped: kept, it would join whatever byte came next into a
// character nobody typed.
void LineEditor::takeText(std::uint8_t byte) {
    if (lead_) {
        const char pair[] = {static_cast<char>(*lead_), static_cast<char>(byte)};
        lead_.reset();
        if (cp936::isTrailByte(byte)) return type(std::string_view(pair, 2));
    }
    if (cp936::isLeadByte(byte)) {
        lead_ = byte;
        return;
    }
    const char single = static_cast<char>(byte);
    type(std::string_view(&single, 1));
}

// Typing overwrites whole characters at the cursor and keeps the characters after it at their
// places: a single byte over a double-byte character leaves a blank in its second column; a
// double-byte character takes two single bytes, or one single byte when a double-byte
// character follows, which then moves on by a column. What does not fit in the line is
// refused whole.
void LineEditor::type(std::string_view character) {
    const std::string before = line_;
    std::size_t covered = 0;
    std::string replacement(character);
    if (at_ < line_.size()) {
        covered = characterLength(at_);
        if (character.size() == 1 && covered == 2) replacement += ' ';
        const std::size_t next = at_ + covered;
        if (character.size() == 2 && covered == 1 && next < line_.size() &&
            characterLength(next) == 1) {
            covered = 2;
        }
    }
    if (line_.size() - covered + replacement.size() > kLineLimit) return;
    line_.replace(at_, covered, replacement);
    const std::size_t from = at_;
    at_ += character.size();
    redraw(from, before);
}

// Only at the end of the line, as the console's own line input has it.
void LineEditor::backspace() {
    if (line_.empty() || at_ != line_.size()) return;
    const std::string before = line_;
    at_ = characterBefore(at_);
    line_.erase(at_);
    redraw(at_, before);
}

void LineEditor::clearLine() {
    const std::string before = line_;
    line_.clear();
    at_ = 0;
    redraw(0, before);
}

void LineEditor::erase(std::size_t from, std::size_t to) {
    if (from >= to) return;
    const std::string before = line_;
    line_.erase(from, to - from);
    at_ = from;
    redraw(from, before);
}

// Blanks before the cursor, then the characters up to the blank before them, as a shell's
// Ctrl-W takes a word: a path is one word.
std::size_t LineEditor::wordStartBefore(std::size_t offset) const {
    auto blankBefore = [this](std::size_t at) {
        const std::size_t previous = characterBefore(at);
        return at - previous == 1 && (line_[previous] == ' ' || line_[previous] == '\t');
    };
    while (offset > 0 && blankBefore(offset)) offset = characterBefore(offset);
    while (offset > 0 && !blankBefore(offset)) offset = characterBefore(offset);
    return offset;
}

void LineEditor::finish() {
    place(after(line_, line_.size()));
    terminal_.write("\r\n");
}

std::size_t LineEditor::characterLength(std::size_t offset) const {
    return cp936::characterLength(line_, offset);
}

std::size_t LineEditor::characterBefore(std::size_t offset) const {
    std::size_t previous = 0;
    for (std::size_t i = 0; i < offset; i += characterLength(i)) previous = i;
    return previous;
}

CursorPosition LineEditor::after(const std::string& text, std::size_t offset) const {
    int cell = start_.column - 1;
    int row = start_.row;
    for (std::size_t i = 0; i < offset;) {
        const std::size_t length = cp936::characterLength(text, i);
        if (length == 2 && cell == width_ - 1) {  // the last column stays blank
            cell = 0;
            ++row;
        }
        cell += static_cast<int>(length);
        if (cell >= width_) {
            cell -= width_;
            ++row;
        }
        i += length;
    }
    return {cell + 1, row};
}

CursorPosition LineEditor::cursorAt(std::size_t offset) const {
    CursorPosition position = after(line_, offset);
    if (offset < line_.size() && characterLength(offset) == 2 && position.column == width_) {
        return {1, position.row + 1};  // on the character, drawn at the start of the next row
    }
    return position;
}

// A move the console does not need is not made: typing at the end of the line writes on from
// where the last character left the cursor.
void LineEditor::place(CursorPosition position) {
    if (position != shown_) terminal_.moveCursor(position.column, position.row);
    shown_ = position;
}

void LineEditor::redraw(std::size_t offset, const std::string& before) {
    place(after(line_, offset));
    terminal_.write(shown(std::string_view(line_).substr(offset)));
    shown_ = after(line_, line_.size());
    const int leftOver = cellsBetween(shown_, after(before, before.size()), width_);
    if (leftOver > 0) {
        terminal_.write(std::string(static_cast<std::size_t>(leftOver), ' '));
        shown_ = after(before, before.size());
    }
    place(cursorAt(at_));
}

}  // namespace tolvandrick
