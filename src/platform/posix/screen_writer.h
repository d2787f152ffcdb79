#pragma once
// The console's output as bytes for a terminal: an 80 x 22 window of one column a byte (fewer
// columns on a narrower terminal, which would wrap its rows earlier, and fewer rows on a shorter
// one, which would scroll sooner), whose cursor is known here at every moment without asking the
// terminal. No I/O: the bytes gather
// until the terminal takes them, once a screen change. What the window shows is kept too, so
// that it can be drawn again when the terminal lost it (the program was stopped, the window
// resized) and written out as text when the program leaves its screen.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace tolvandrick::posix {

// The colours of a console attribute (Windows colour order, bit 3 and bit 7 the intensities)
// as a terminal's SGR sequence.
std::string sgrFor(std::uint8_t attribute);

class ScreenWriter {
  public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 22;
    // One CP936 character (one byte, or a lead and a trail byte) in the terminal's charset;
    // nothing when the terminal's charset cannot show it.
    using ToTerminal = std::function<std::optional<std::string>(std::string_view)>;

    ScreenWriter(ToTerminal toTerminal, bool utf8Terminal)
        : toTerminal_(std::move(toTerminal)), utf8Terminal_(utf8Terminal) {}

    void write(std::string_view cp936);
    void clear();
    void moveCursor(int column, int row);
    void setAttribute(std::uint8_t attribute);
    // The terminal's width, up to the window's 80 columns, and its height, up to its 22 rows.
    void setColumns(int terminalColumns);
    void setRows(int terminalRows);
    // Both, with the screen laid out afresh at the new size as it was drawn since the last
    // clear: text wraps where the terminal now wraps it, and a cursor placed beyond the old
    // edge finds its place. The next redraw shows it. A screen others wrote on is kept as it is.
    void resize(int terminalColumns, int terminalRows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // A terminal without an alternate screen keeps what a clear of the whole screen wipes in its
    // history (GNU screen, tmux's scroll-on-clear): the window is cleared so that it does not.
    void clearKeepingNoHistory() { clearByRows_ = true; }
    // The bytes of a clear, colours aside.
    std::string_view clearBytes() const;
    std::uint8_t attribute() const { return attribute_; }
    // Where the next byte goes; a lead byte that waits for its trail counts as written.
    CursorPosition cursor() const;

    // A lead byte still waiting for its trail is shown as it stands.
    void finishCharacter();
    // Someone else wrote to the terminal: its colours are unknown, and the cursor goes home.
    void resumeAfterOthers();

    std::string takeOutput();
    bool hasOutput() const { return !out_.empty(); }

    // The whole window drawn afresh, colours and cursor included, in place of the output that
    // waits: the terminal shows the window as it is.
    void redraw();
    // The window's rows down to its last written one (or the cursor's, when lower) as plain text
    // lines, each ended by CR LF, with trailing blanks dropped: the last screen, for the normal
    // screen after the program.
    std::string asText() const;

  private:
    struct Cell {
        char byte = ' ';  // CP936: a two-byte character fills two cells
        std::uint8_t attribute = 0x07;
    };
    using Row = std::array<Cell, kColumns>;

    // What the program drew since the last clear, in order, to draw it again at another size.
    struct Drawing {
        enum class Kind : std::uint8_t { kText, kMove, kAttribute };
        Kind kind;
        std::string text;
        int column = 0;
        int row = 0;
        std::uint8_t attribute = 0;
    };
    void drew(Drawing drawing);

    void cell(char cp936, std::string_view shown);
    void pair(std::uint8_t lead, std::uint8_t trail);
    // A two-byte character as the terminal shows it, the cursor put after it where the terminal
    // takes it for one column (nextColumn: the window's column after it).
    std::string shownPair(std::uint8_t lead, std::uint8_t trail, int nextColumn) const;
    // A row from its first column up to endColumn, in colours or without.
    std::string shownRow(const Row& row, int endColumn, bool colours);
    void lineFeed();
    void wrapPastEdge();
    void useAttribute();

    ToTerminal toTerminal_;
    bool utf8Terminal_;
    std::string out_;
    int columns_ = kColumns;
    int rows_ = kRows;
    bool clearByRows_ = false;
    int column_ = 1;
    int row_ = 1;
    std::uint8_t attribute_ = 0x07;
    // The colours the terminal has now; at the start its own, which stand for attribute 7.
    std::optional<std::uint8_t> shownAttribute_ = 0x07;
    std::optional<std::uint8_t> heldLead_;
    // Cleared, with nothing written since: the terminal shows the cleared window already.
    bool blank_ = false;
    std::array<Row, kRows> shown_{};
    std::vector<Drawing> sinceClear_;
    std::uint8_t clearedIn_ = 0x07;  // the attribute of the last clear
    bool sinceClearKnown_ = false;   // the screen is the last clear and sinceClear_ alone
};

}  // namespace tolvandrick::posix
