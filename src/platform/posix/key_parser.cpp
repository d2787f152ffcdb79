#include "platform/posix/key_parser.h"

#include <algorithm>

#include "core/ascii.h"

namespace tolvandrick::posix {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

// PC extended codes of the keys terminals send as sequences.
constexpr std::uint8_t kPageUp = 73;
constexpr std::uint8_t kPageDown = 81;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;
constexpr std::uint8_t kAltO = 24;
// The VT220 numbers of ESC [ n ~ stay below this.
constexpr int kLargestKeyNumber = 99;
constexpr std::string_view kPasteStart = "200";  // the parameter of ESC [ 200 ~
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Alt with a letter or a digit, as the PC keyboard numbers them: by keyboard row for letters.
std::optional<std::uint8_t> altCode(std::uint8_t c) {
    static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr std::uint8_t kRowStart[] = {16, 30, 44};
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
    if (c == '0') return 129;
    c = static_cast<std::uint8_t>(ascii::upcase(static_cast<char>(c)));
    for (int row = 0; row < 3; ++row) {
        std::size_t at = kRows[row].find(static_cast<char>(c));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(kRowStart[row] + at);
    }
    return std::nullopt;
}

// The final bytes that mean the same key after CSI and after SS3.
std::optional<std::uint8_t> cursorOrFunctionKey(std::uint8_t final) {
    switch (final) {
        case 'A':
            return keycode::kUp;
        case 'B':
            return keycode::kDown;
        case 'C':
            return keycode::kRight;
        case 'D':
            return keycode::kLeft;
        case 'H':
            return keycode::kHome;
        case 'F':
            return keycode::kEnd;
        case 'P':
            return keycode::kF1;
        case 'Q':
            return keycode::kF1 + 1;
        case 'R':
            return keycode::kF1 + 2;
        case 'S':
            return keycode::kF1 + 3;
        default:
            return std::nullopt;
    }
}

// ESC [ n ~, the VT220 numbering of the editing and function keys.
std::optional<std::uint8_t> tildeKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return keycode::kHome;
        case 2:
            return kInsert;
        case 3:
            return keycode::kDelete;
        case 4:
        case 8:
            return keycode::kEnd;
        case 5:
            return kPageUp;
        case 6:
            return kPageDown;
        case 23:
            return kF11;
        case 24:
            return kF12;
        default:
            break;
    }
    if (number >= 11 && number <= 15) return static_cast<std::uint8_t>(keycode::kF1 + number - 11);
    if (number >= 17 && number <= 21) return static_cast<std::uint8_t>(keycode::kF1 + number - 12);
    return std::nullopt;
}

// The keypad in application mode: Enter and "/" are keys of their own, the rest type.
std::optional<KeyEvent> keypadKey(std::uint8_t final) {
    if (final == 'M') return KeyEvent::ofExtended(keycode::kKeypadEnter);
    if (final == 'o') return KeyEvent::ofExtended(keycode::kKeypadSlash);
    if (final >= 'p' && final <= 'y')
        return KeyEvent::ofChar(static_cast<std::uint8_t>('0' + final - 'p'));
    static constexpr std::string_view kFinals = "jkmnlX";
    static constexpr std::string_view kTyped = "*+-.,=";
    std::size_t at = kFinals.find(static_cast<char>(final));
    if (at != std::string_view::npos)
        return KeyEvent::ofChar(static_cast<std::uint8_t>(kTyped[at]));
    return std::nullopt;
}

bool isParameterByte(std::uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
bool isIntermediateByte(std::uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}
bool isFinalByte(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

}  // namespace

KeyParser::KeyParser(std::unique_ptr<TextDecoder> decoder) : decoder_(std::move(decoder)) {}

void KeyParser::feed(std::string_view bytes, std::int64_t nowMs) {
    idle(nowMs);  // bytes that come late do not belong to what waited before them
    for (char c : bytes) take(static_cast<std::uint8_t>(c));
    if (!bytes.empty()) lastByteAt_ = nowMs;
}

void KeyParser::idle(std::int64_t nowMs) {
    if (state_ == State::kPaste) {
        if (nowMs - lastByteAt_ >= kPasteSilenceMs) endPaste();
        return;
    }
    if (state_ != State::kText && nowMs - lastByteAt_ >= kSettleMs) settle();
}

std::optional<std::int64_t> KeyParser::waitLimit(std::int64_t nowMs) const {
    if (state_ == State::kText) return std::nullopt;
    const std::int64_t silence = state_ == State::kPaste ? kPasteSilenceMs : kSettleMs;
    return std::max<std::int64_t>(0, lastByteAt_ + silence - nowMs);
}

std::optional<KeyEvent> KeyParser::next() {
    if (keys_.empty()) return std::nullopt;
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyParser::take(std::uint8_t byte) {
    switch (state_) {
        case State::kText:
            takeText(byte);
            break;
        case State::kEscape:
            takeAfterEscape(byte);
            break;
        case State::kCsi:
            takeCsi(byte);
            break;
        case State::kLinuxFunction:
            takeLinuxFunction(byte);
            break;
        case State::kSs3:
            takeSs3(byte);
            break;
        case State::kPaste:
            takePasted(byte);
            break;
    }
}

bool KeyParser::decoded(std::uint8_t byte, bool pasted) {
    if (byte < 0x80 && !decoder_->midCharacter()) return false;
    std::string cp936;
    const bool taken = decoder_->push(byte, cp936);
    for (char c : cp936) {
        const auto b = static_cast<std::uint8_t>(c);
        if (c == TextDecoder::kUnheld) {
            keys_.push_back(KeyEvent::unheldCharacter(pasted));
        } else {
            keys_.push_back(pasted ? KeyEvent::pasted(b) : KeyEvent::ofChar(b));
        }
    }
    return taken;
}

void KeyParser::takeText(std::uint8_t byte) {
    if (decoded(byte, false)) return;
    switch (byte) {
        case kEsc:
            state_ = State::kEscape;
            return;
        case '\r':
        case '\n':
            character('\r');
            return;
        case 0x7F:
        case 0x08:
            character(0x08);
            return;
        case 0x00:
            return;  // a character code of 0 would read as a key without one
        default:
            character(byte);
            return;
    }
}

void KeyParser::takeAfterEscape(std::uint8_t byte) {
    if (byte == '[') return startSequence(State::kCsi);
    if (byte == 'O') return startSequence(State::kSs3);
    if (byte == kEsc) return character(kEsc);  // the first was Esc; the second waits its turn
    state_ = State::kText;
    if (byte >= 0x80) {  // Esc, then typed text
        character(kEsc);
        return takeText(byte);
    }
    if (auto code = altCode(byte)) extended(*code);
}

void KeyParser::startSequence(State state) {
    state_ = state;
    parameters_.clear();
    oddSequence_ = false;
}

void KeyParser::takeCsi(std::uint8_t byte) {
    if (byte == kEsc) {
        state_ = State::kEscape;
    } else if (isParameterByte(byte)) {
        if (parameters_.size() < 16) {
            parameters_.push_back(static_cast<char>(byte));
        } else {
            oddSequence_ = true;
        }
    } else if (isIntermediateByte(byte)) {
        oddSequence_ = true;
    } else if (byte == '[' && parameters_.empty() && !oddSequence_) {
        state_ = State::kLinuxFunction;
    } else if (isFinalByte(byte)) {
        state_ = State::kText;
        finishCsi(byte);
    } else {
        state_ = State::kText;  // a byte no sequence holds: the sequence is dropped with it
    }
}

void KeyParser::finishCsi(std::uint8_t final) {
    if (oddSequence_) return;
    if (!parameters_.empty() && !(parameters_[0] >= '0' && parameters_[0] <= ';')) return;
    if (final == '~' && parameters_ == kPasteStart) {
        state_ = State::kPaste;
        pasteEndMatched_ = 0;
        return;
    }
    if (final == '~') {
        int number = 0;
        for (char c : parameters_) {
            if (c < '0' || c > '9') break;
            number = number * 10 + (c - '0');
            if (number > kLargestKeyNumber) return;  // no key; and it must not wrap into one
        }
        if (auto code = tildeKey(number)) extended(*code);
        return;
    }
    // A key sends "1;" and its modifiers before P to S; a row of its own is a cursor position
    // report that came late, which is no key.
    if (final == 'R' && !parameters_.empty() && parameters_.rfind("1;", 0) != 0) return;
    if (auto code = cursorOrFunctionKey(final)) extended(*code);  // modifiers are not looked at
}

void KeyParser::takeLinuxFunction(std::uint8_t byte) {
    if (byte == kEsc) {
        state_ = State::kEscape;
        return;
    }
    if (byte >= 'A' && byte <= 'E') extended(static_cast<std::uint8_t>(keycode::kF1 + byte - 'A'));
    state_ = State::kText;
}

void KeyParser::takeSs3(std::uint8_t byte) {
    if (byte == kEsc) {
        state_ = State::kEscape;
    } else if (isParameterByte(byte)) {
        parameters_.push_back(static_cast<char>(byte));
        if (parameters_.size() > 16) oddSequence_ = true;
    } else if (isFinalByte(byte)) {
        finishSs3(byte);
        state_ = State::kText;
    } else {
        state_ = State::kText;
    }
}

void KeyParser::finishSs3(std::uint8_t final) {
    if (oddSequence_) return;
    if (auto code = cursorOrFunctionKey(final)) return extended(*code);
    if (auto key = keypadKey(final)) keys_.push_back(*key);
}

// Inside a paste only its end mark is looked for; the bytes of a mark that breaks off are text
// again, but for its ESC.
void KeyParser::takePasted(std::uint8_t byte) {
    if (byte == static_cast<std::uint8_t>(kPasteEnd[pasteEndMatched_])) {
        if (++pasteEndMatched_ == kPasteEnd.size()) endPaste();
        return;
    }
    if (pasteEndMatched_ > 0) {
        const std::string_view broken = kPasteEnd.substr(1, pasteEndMatched_ - 1);
        pasteEndMatched_ = 0;
        for (char c : broken) pastedText(static_cast<std::uint8_t>(c));
        return takePasted(byte);
    }
    pastedText(byte);
}

void KeyParser::pastedText(std::uint8_t byte) {
    if (decoded(byte, true)) return;
    if (byte == '\r' || byte == '\n') {
        keys_.push_back(KeyEvent::pasted('\r'));
    } else if (byte == '\t' || (byte >= 0x20 && byte != 0x7F)) {
        keys_.push_back(KeyEvent::pasted(byte));
    }
}

void KeyParser::endPaste() {
    keys_.push_back(KeyEvent::endOfPaste());
    state_ = State::kText;
    pasteEndMatched_ = 0;
}

void KeyParser::settle() {
    if (state_ == State::kEscape) character(kEsc);
    // ESC O alone is Alt with a capital O; a sequence that stalled halfway is dropped.
    if (state_ == State::kSs3 && parameters_.empty()) extended(kAltO);
    state_ = State::kText;
}

}  // namespace tolvandrick::posix
