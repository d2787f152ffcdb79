#pragma once
// The console as the program uses it: the key protocol (a key without a character reads as 0,
// then its extended code), the line editor, and text written with or without a line break.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/short_string.h"
#include "platform/terminal.h"

namespace tolvandrick {

class Console {
  public:
    explicit Console(Terminal& terminal) : terminal_(terminal) {}

    void clearScreen() { terminal_.clear(); }
    void placeCursor(int column, int row) { terminal_.moveCursor(column, row); }
    void write(std::string_view text) { terminal_.write(text); }
    void writeLine(std::string_view text) {
        terminal_.write(text);
        terminal_.write("\r\n");
    }

    // Attribute bits: 0-3 foreground (3 is intensity), 4-6 background, 7 background intensity.
    void highIntensity();
    void foreground(int colour);  // 0-15; clears bit 7
    void background(int colour);  // 0-7

    // One key without echo. An extended key (one without a character) gives 0 now and its
    // extended code on the next read; a character CP936 cannot hold gives "?", as a console
    // read in a code page gives it. Pasted text is passed over.
    std::uint8_t readKey();

    // Where a line holds a character CP936 cannot hold (typed, pasted or dropped): a byte no
    // key gives, shown as "?". A line that holds it names no place the program can pass on.
    static constexpr char kUnheld = '\0';
    static bool holdsUnheld(std::string_view line) {
        return line.find(kUnheld) != std::string_view::npos;
    }

    // Echoed line input of at most 254 bytes in whole characters, ended by Enter, which moves
    // to the next row. A paste gives its first line and never presses Enter.
    Str readLine();

    Terminal& terminal() { return terminal_; }

  private:
    Terminal& terminal_;
    std::optional<std::uint8_t> pendingExtended_;
};

}  // namespace tolvandrick
