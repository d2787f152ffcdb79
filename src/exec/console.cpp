#include "exec/console.h"

#include "exec/line_editor.h"

namespace tolvandrick {

void Console::highIntensity() {
    terminal_.setAttribute(static_cast<std::uint8_t>(terminal_.attribute() | 0x08));
}

void Console::foreground(int colour) {
    auto attr = static_cast<std::uint8_t>((terminal_.attribute() & 0x70) | (colour & 0x0F));
    terminal_.setAttribute(attr);
}

void Console::background(int colour) {
    auto attr = static_cast<std::uint8_t>((terminal_.attribute() & 0x8F) | ((colour & 0x07) << 4));
    terminal_.setAttribute(attr);
}

std::uint8_t Console::readKey() {
    if (pendingExtended_) {
        std::uint8_t code = *pendingExtended_;
        pendingExtended_.reset();
        return code;
    }
    // A paste is text for a line input; where one key is asked for, it is no answer at all.
    KeyEvent key = terminal_.readKeyEvent();
    while (key.fromPaste()) key = terminal_.readKeyEvent();
    if (key.unheld) return '?';
    if (key.isExtended()) pendingExtended_ = key.extended;
    return key.character;
}

Str Console::readLine() {
    pendingExtended_.reset();
    return LineEditor(terminal_).run();
}

}  // namespace tolvandrick
