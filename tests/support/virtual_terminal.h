#pragma once
// An 80x22 console in memory for flow tests (a narrower one for the line editor's wrapping): a
// grid of bytes and attributes, a cursor, and a queue of keys. Reading a key with the queue empty
// throws KeysRanOut, so a flow that waits for more keys than the test gave fails instead of
// hanging. Every key read records the screen as it stood, so a test can check each screen the user
// was shown.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "support/readable.h"

namespace tolvandrick::testing {

struct KeysRanOut : std::runtime_error {
    KeysRanOut() : std::runtime_error("the flow asked for a key the test did not give") {}
};

struct Screen {
    Cp936Lines rows;  // each row without its trailing blanks
    CursorPosition cursor;
    std::uint8_t attribute = 0;
    // Row n counted from 1; "" past the bottom.
    const Cp936& row(int n) const;
    Cp936 text() const;  // all rows, each ended by '\n'
};

class VirtualTerminal : public Terminal {
  public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 22;

    explicit VirtualTerminal(int columns = kColumns);

    // Keys to come. Text gives one character key a byte; extended() a key without one; paste()
    // the keys of a bracketed paste, its end included.
    void type(std::string_view bytes);
    void paste(std::string_view bytes);
    void press(KeyEvent key) { keys_.push_back(key); }
    void extended(std::uint8_t code) { keys_.push_back(KeyEvent::ofExtended(code)); }
    std::size_t keysLeft() const { return keys_.size(); }

    Screen screen() const;
    // The screen at each key read, in order.
    const std::vector<Screen>& screensAtKeys() const { return atKeys_; }
    int clears() const { return clears_; }
    std::uint8_t attributeAt(int column, int row) const;

    void clear() override;
    void moveCursor(int column, int row) override;
    CursorPosition cursor() const override { return cursor_; }
    int columns() const override { return columns_; }
    int rows() const override { return kRows; }
    void write(std::string_view cp936) override;
    void setAttribute(std::uint8_t attribute) override { attribute_ = attribute; }
    std::uint8_t attribute() const override { return attribute_; }
    KeyEvent readKeyEvent() override;
    bool hasPromptKeys() const override { return promptKeys_; }
    // A POSIX terminal's line input: the control keys of a shell's prompt edit the line.
    void usePromptKeys() { promptKeys_ = true; }

  private:
    void put(char c);
    void scrollUp();

    int columns_;
    std::vector<std::string> cells_;
    std::vector<std::vector<std::uint8_t>> attrs_;
    CursorPosition cursor_;
    std::uint8_t attribute_ = 0x07;
    std::deque<KeyEvent> keys_;
    std::vector<Screen> atKeys_;
    int clears_ = 0;
    bool promptKeys_ = false;
};

}  // namespace tolvandrick::testing
