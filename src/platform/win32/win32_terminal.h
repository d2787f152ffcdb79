#pragma once
// The Terminal primitives on the Win32 console of the program's standard handles.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/terminal.h"
#include "platform/win32/cp936_joiner.h"

namespace tolvandrick {

// The program's CP936 text on a console as UTF-16, so it reads right whatever the console's
// output code page is. False when the console takes it no more.
bool writeToConsole(HANDLE output, std::string_view cp936);

class Win32Terminal : public Terminal {
  public:
    // Both handles must be console handles (makeHost checks).
    Win32Terminal(HANDLE input, HANDLE output);
    ~Win32Terminal() override;

    void clear() override;
    void moveCursor(int column, int row) override;
    CursorPosition cursor() const override;
    int columns() const override;
    int rows() const override;
    void write(std::string_view cp936) override;
    void setAttribute(std::uint8_t attribute) override;
    std::uint8_t attribute() const override { return attribute_; }
    KeyEvent readKeyEvent() override;

    // Before a child shares the console: a lead byte held back for its second half goes out
    // before anyone else writes, and the screen is no longer known to be blank.
    void handOver();

  private:
    void flushHeldByte();
    CONSOLE_SCREEN_BUFFER_INFO bufferInfo() const;
    void writeOrFail(std::string_view bytes);
    void translateRecord(const KEY_EVENT_RECORD& record);

    HANDLE input_;
    HANDLE output_;
    std::uint8_t attribute_;
    Cp936Joiner joiner_;
    std::deque<KeyEvent> keys_;  // presses of a record not handed out yet
    // Nothing written, moved or recoloured since the last clear, and nobody else had the
    // console: a clear would change nothing. A build clears twice between two folders.
    bool blank_ = false;
};

}  // namespace tolvandrick
