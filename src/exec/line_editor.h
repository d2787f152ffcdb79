#pragma once
// The echoed line input: the line kept as CP936 bytes in whole characters, its echo drawn where
// the console draws it, wrapping included.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/short_string.h"
#include "platform/terminal.h"

namespace tolvandrick {

class LineEditor {
  public:
    static constexpr std::size_t kLineLimit = 254;

    // The input starts at the terminal's cursor.
    explicit LineEditor(Terminal& terminal);

    // Reads keys until Enter, which moves to column 1 of the next row.
    Str run();

  private:
    bool take(KeyEvent key);  // true once the line is done
    bool takeExtended(std::uint8_t code);
    // A control key of a shell's prompt, where the terminal has them; false for any other byte.
    bool takePromptKey(std::uint8_t character);
    void takePasted(KeyEvent key);
    void takeText(std::uint8_t byte);
    void type(std::string_view character);
    void backspace();
    void clearLine();
    // The characters from offset `from` up to offset `to` go; those after them close up.
    void erase(std::size_t from, std::size_t to);
    std::size_t wordStartBefore(std::size_t offset) const;
    void finish();

    std::size_t characterLength(std::size_t offset) const;
    std::size_t characterBefore(std::size_t offset) const;
    // Where the console's cursor stands once text[0, offset) is written from the start.
    CursorPosition after(const std::string& text, std::size_t offset) const;
    // Where the cursor is shown while it stands on the character at offset.
    CursorPosition cursorAt(std::size_t offset) const;
    void place(CursorPosition position);
    // Writes the line anew from offset, blanks what is left of the line before the edit and
    // puts the cursor back at its place.
    void redraw(std::size_t offset, const std::string& before);

    Terminal& terminal_;
    const bool promptKeys_;
    const CursorPosition start_;
    const int width_;
    CursorPosition shown_;  // where the console's cursor stands now
    std::string line_;
    std::size_t at_ = 0;  // byte offset of the cursor, always at the start of a character
    std::optional<std::uint8_t> lead_;  // first byte of a double-byte character, waiting
    bool skippingPaste_ = false;        // a paste brought a line end: the rest of it goes
};

}  // namespace tolvandrick
