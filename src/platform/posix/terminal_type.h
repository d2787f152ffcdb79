#pragma once
// What kind of terminal the program runs on. Its terminfo entry (by TERM) says whether it can
// place the cursor at all, which every screen of the program needs, and whether it has an
// alternate screen; the terminal's own answers to cursor position reports tell whether that
// screen is there now (GNU screen has it switched off unless its user turns it on).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick::posix {

// In the environment the program hands down: "alternate" while its screen is the terminal's
// alternate screen, which the stand-in gives back after a full-screen program of the user's
// (an editor, a text browser) has left it.
constexpr std::string_view kScreenVariable = "TOLVANDRICK_SCREEN";
constexpr std::string_view kOnAlternateScreen = "alternate";
constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";

struct TerminalAbilities {
    bool placesCursor = true;  // it has cursor addressing and is no hard-copy terminal
    bool alternateScreen = true;
    bool speaksEcma48 = true;  // it places the cursor by a control sequence, as the program does
};

// The abilities a compiled terminfo entry gives (the legacy and the 32-bit number formats);
// nothing when the bytes are no such entry.
std::optional<TerminalAbilities> abilitiesOfEntry(std::string_view entry);

// The abilities of the terminal type, from its entry in the terminfo folders ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, then the system's). "dumb" (as Emacs's shell buffer and many
// editors' consoles name theirs) places no cursor even where its entry cannot be found; any
// other type without an entry is taken for what the program's sequences are written for.
TerminalAbilities abilitiesOfType(std::string_view type);

// A cursor position report (ESC [ row ; column R), the answer to ESC [ 6 n.
struct CursorReport {
    int row = 0;
    int column = 0;
    friend bool operator==(CursorReport a, CursorReport b) {
        return a.row == b.row && a.column == b.column;
    }
};

// Takes the complete cursor position reports out of bytes read from the terminal, in order;
// what is left is what the user typed meanwhile, for the key parser.
std::vector<CursorReport> takeCursorReports(std::string& bytes);

// Whether bytes read from the terminal hold its answer to the primary device attributes
// (ESC [ ? ... c), which nearly every terminal gives.
bool holdsDeviceAttributes(std::string_view bytes);

// What the program asks a terminal to learn whether it has an alternate screen now: where the
// cursor is, and where it is after the cursor has been moved on the alternate screen and that
// screen left. A terminal with one puts the cursor back where it was both times; one without
// leaves it where it was moved, home and then 2,2, so one of the two differs from the first
// answer wherever the cursor was. Last, its device attributes: a terminal answers in the order
// it was asked, so once they are in, no position report is still to come.
constexpr std::string_view kAlternateScreenProbe =
    "\x1b[6n\x1b[?1049h\x1b[H\x1b[?1049l\x1b[6n\x1b[?1049h\x1b[2;2H\x1b[?1049l\x1b[6n\x1b[c";
constexpr std::size_t kProbeAnswers = 3;
// The verdict on the three answers: nothing when they are not three.
std::optional<bool> alternateScreenFrom(const std::vector<CursorReport>& answers);

}  // namespace tolvandrick::posix
