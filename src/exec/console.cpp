#include "exec/console.h"

#include <string>

namespace tolvandrick {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::size_t kLineLimit = 254;

}  // namespace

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
    KeyEvent key = terminal_.readKeyEvent();
    if (key.isExtended()) pendingExtended_ = key.extended;
    return key.character;
}

// The line lives in `line`; `at` is the 0-based place of the cursor within it. The screen
// position of any place is derived from where the input started, wrapping at the right edge.
Str Console::readLine() {
    const CursorPosition start = terminal_.cursor();
    const int width = terminal_.columns();
    std::string line;
    std::size_t at = 0;

    auto placeAt = [&](std::size_t offset) {
        int cell = (start.column - 1) + static_cast<int>(offset);
        terminal_.moveCursor(cell % width + 1, start.row + cell / width);
    };
    auto typeByte = [&](char c) {
        if (at >= kLineLimit) return;
        if (at < line.size()) {
            line[at] = c;
        } else {
            line.push_back(c);
        }
        terminal_.write(std::string_view(&c, 1));
        ++at;
    };

    pendingExtended_.reset();
    for (;;) {
        KeyEvent key = terminal_.readKeyEvent();
        if (key.isExtended()) {
            switch (key.extended) {
                case keycode::kKeypadEnter:
                    key = KeyEvent::ofChar(kEnter);
                    break;
                case keycode::kKeypadSlash:
                    typeByte('/');
                    continue;
                case keycode::kLeft:
                    if (at > 0) placeAt(--at);
                    continue;
                case keycode::kRight:
                    if (at < line.size()) placeAt(++at);
                    continue;
                case keycode::kHome:
                    at = 0;
                    placeAt(at);
                    continue;
                case keycode::kEnd:
                    at = line.size();
                    placeAt(at);
                    continue;
                default:
                    continue;
            }
        }
        const std::uint8_t c = key.character;
        if (c == kEnter) {
            placeAt(line.size());
            terminal_.write("\r\n");
            return Str(line);
        }
        if (c == kBackspace) {
            if (!line.empty() && at == line.size()) {
                line.pop_back();
                placeAt(--at);
                terminal_.write(" ");
                placeAt(at);
            }
            continue;
        }
        if (c == kEscape) {
            placeAt(0);
            terminal_.write(std::string(line.size(), ' '));
            line.clear();
            at = 0;
            placeAt(0);
            continue;
        }
        typeByte(static_cast<char>(c));
    }
}

}  // namespace tolvandrick
