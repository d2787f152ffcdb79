// The terminal console on a pseudo-terminal: what the program does to the terminal's settings,
// and keys and output through a real file descriptor.

#include "platform/posix/posix_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/program_exit.h"

namespace tolvandrick::posix {
namespace {

class PosixTerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            GTEST_SKIP() << "no pseudo-terminal here";
        }
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) GTEST_SKIP() << "no pseudo-terminal here";
        setRows(22);
    }
    void TearDown() override {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    void setRows(unsigned short rows, unsigned short columns = 80) {
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        ioctl(slave_, TIOCSWINSZ, &size);
    }
    // What the terminal was sent so far.
    std::string sent() {
        std::string all;
        char bytes[4096];
        pollfd ready{master_, POLLIN, 0};
        while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            ssize_t n = read(master_, bytes, sizeof bytes);
            if (n <= 0) break;
            all.append(bytes, static_cast<std::size_t>(n));
        }
        return all;
    }
    void type(std::string_view keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    void answerWithoutEcho(std::string_view answers) {
        termios quiet = settings();
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(slave_, TCSANOW, &quiet);
        type(answers);
    }
    termios settings() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }

    int master_ = -1;
    int slave_ = -1;
};

constexpr std::string_view kPasteMarks = "\x1b[?2004h";
constexpr std::string_view kPlainPastes = "\x1b[?2004l";

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// A build's md reads no key and draws no screen: it gets the program's output and nothing else,
// and the program's settings and modes stay as they are, with nothing to send again after it.
TEST_F(PosixTerminalTest, AChildThatOnlyWritesLeavesTheProgramsSettingsAndModes) {
    const termios before = settings();
    {
        PosixTerminal terminal(slave_, slave_, "UTF-8");
        const termios raw = settings();
        sent();
        terminal.write("a");
        terminal.handOver(ChildNeeds::kOutputOnly);
        const std::string first = sent();
        EXPECT_NE(first.find('a'), std::string::npos) << "the output goes first";
        EXPECT_EQ(first.find(kPlainPastes), std::string::npos);
        EXPECT_EQ(first.find("\x1b>"), std::string::npos) << "the keypad as it was";
        EXPECT_TRUE(sameSettings(settings(), raw));
        terminal.takeBack();
        EXPECT_TRUE(sameSettings(settings(), raw));
        terminal.write("b");
        terminal.handOver(ChildNeeds::kOutputOnly);
        const std::string next = sent();
        EXPECT_NE(next.find('b'), std::string::npos);
        for (std::string_view mode :
             {std::string_view("\x1b[?1049h"), kPasteMarks, std::string_view("\x1b=")}) {
            EXPECT_EQ(next.find(mode), std::string::npos) << "no mode sent again";
        }
        terminal.takeBack();
    }
    EXPECT_TRUE(sameSettings(settings(), before));
}

TEST_F(PosixTerminalTest, RawWhileTheProgramRunsAndGivenBackAfter) {
    const termios before = settings();
    setRows(40);
    {
        PosixTerminal terminal(slave_, slave_, "UTF-8");
        termios raw = settings();
        EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | IEXTEN));
        EXPECT_TRUE(raw.c_lflag & ISIG) << "Ctrl-C must still interrupt";
        EXPECT_FALSE(raw.c_oflag & OPOST);
        EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
        EXPECT_EQ(raw.c_cc[VSUSP], before.c_cc[VSUSP]) << "the suspend key still stops it";
        const std::string first = sent();
        EXPECT_NE(first.find("\x1b[1;22r"), std::string::npos) << "the 22-row window's margins";
        EXPECT_LT(first.find("\x1b[22;0t"), first.find("\x1b[?1049h"))
            << "the user's title kept, then the program's own screen";
        EXPECT_NE(first.find(kPasteMarks), std::string::npos) << "pastes come marked";
        EXPECT_NE(terminal.givingBackBytes().find(kPlainPastes), std::string::npos)
            << "plain pastes on every way out, a signal's too";

        terminal.handOver(ChildNeeds::kTerminal);
        EXPECT_TRUE(sameSettings(settings(), before)) << "a child gets the user's settings";
        EXPECT_NE(sent().find(kPlainPastes), std::string::npos) << "and plain pastes";
        terminal.takeBack();
        EXPECT_TRUE(sameSettings(settings(), raw));
        EXPECT_EQ(sent(), "") << "the program's modes wait for its next screen";
        terminal.write("x");
    }
    EXPECT_TRUE(sameSettings(settings(), before));
    const std::string last = sent();
    EXPECT_LT(last.find("\x1b[?1049h" + std::string(kPasteMarks) + "\x1b=\x1b[1;22r"),
              last.find('x'))
        << "the program's screen and modes first, after a child that may have left them";
    EXPECT_LT(last.find('x'), last.find("\x1b[0m")) << "pending output is written first";
    EXPECT_NE(last.find("\x1b[r"), std::string::npos) << "margins given back";
    EXPECT_GT(last.rfind(kPlainPastes), last.find('x')) << "plain pastes given back";
    EXPECT_EQ(last.substr(last.find("\x1b[?1049l")), "\x1b[?1049l\x1b[23;0tx\r\n")
        << "the user's screen and title, then the last screen on it as text";
}

// A window smaller than the program's gets its size back at the end, where MODE may have grown
// it; one that held the program's window is never resized.
TEST_F(PosixTerminalTest, OnlyASmallerWindowIsGivenItsSizeBack) {
    for (unsigned short rows : {22, 40, 20}) {
        setRows(rows);
        { PosixTerminal terminal(slave_, slave_, "UTF-8"); }
        const bool sized = sent().find("\x1b[8;20;80t") != std::string::npos;
        EXPECT_EQ(sized, rows == 20) << rows;
    }
}

TEST_F(PosixTerminalTest, OutputWaitsUntilTheProgramWaitsForAKey) {
    PosixTerminal terminal(slave_, slave_, "UTF-8");
    sent();
    terminal.write("中");
    terminal.moveCursor(49, 2);
    EXPECT_EQ(sent(), "");
    type("\x1b[A" + std::string(u8"中"));
    EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::ofExtended(72));
    EXPECT_EQ(sent(), std::string(u8"中") + "\x1b[2;49H");
    EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::ofChar(0xD6));
    EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::ofChar(0xD0));
    type("\x1b");
    EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::ofChar(27)) << "a lone Esc after the silence";
    type("\x1b[200~a\x1b[201~");
    EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::pasted('a'));
    EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::endOfPaste());
}

// A terminal narrower than the window wraps its rows itself: the console's rows are as wide.
TEST_F(PosixTerminalTest, ColumnsFollowANarrowTerminal) {
    for (auto [terminalColumns, columns] : {std::pair{30, 30}, {80, 80}, {200, 80}}) {
        setRows(22, static_cast<unsigned short>(terminalColumns));
        PosixTerminal terminal(slave_, slave_, "UTF-8");
        EXPECT_EQ(terminal.columns(), columns) << terminalColumns;
    }
}

// A pasted text that ends the program half read: the rest never reaches the shell.
TEST_F(PosixTerminalTest, KeysStillWaitingAreDiscardedWhenTheTerminalIsGivenBack) {
    {
        PosixTerminal terminal(slave_, slave_, "UTF-8");
        std::string pasted = "nowhere.txt\r";
        for (int i = 0; i < 40; ++i) pasted += "touch /tmp/never-" + std::to_string(i) + "\r";
        type(pasted);
        EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::ofChar('n'));
        int waiting = 0;
        ASSERT_EQ(ioctl(slave_, FIONREAD, &waiting), 0);
        EXPECT_GT(waiting, 0) << "more than one read holds";
    }
    int waiting = -1;
    ASSERT_EQ(ioctl(slave_, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0);
}

// The rows of a terminal shorter than the window, up to the window's 22.
TEST_F(PosixTerminalTest, RowsFollowAShortTerminal) {
    for (auto [terminalRows, rows] : {std::pair{20, 20}, {22, 22}, {50, 22}}) {
        setRows(static_cast<unsigned short>(terminalRows));
        PosixTerminal terminal(slave_, slave_, "UTF-8");
        EXPECT_EQ(terminal.rows(), rows) << terminalRows;
    }
}

constexpr std::string_view kProbe = kAlternateScreenProbe;
// The answers are written before the terminal asks (with no echo, which would race the
// program's own settings); one that does not answer is waited for this long.
constexpr std::int64_t kAsk = 100;

std::string screenVariable() {
    const char* value = std::getenv(std::string(kScreenVariable).c_str());
    return value != nullptr ? value : "(unset)";
}

// Asked, a terminal whose cursor comes back where it was has an alternate screen: the program
// runs there, and tells the stand-in so. What the user typed while it asked is still a key.
TEST_F(PosixTerminalTest, ATerminalThatHasAnAlternateScreenNow) {
    answerWithoutEcho("\x1b[5;1Rx\x1b[5;1R\x1b[5;1R");
    {
        PosixTerminal terminal(slave_, slave_, "UTF-8", {}, kAsk);
        const std::string first = sent();
        EXPECT_EQ(first.substr(0, kProbe.size()), kProbe);
        EXPECT_NE(first.find("\x1b[?1049h", kProbe.size()), std::string::npos);
        EXPECT_EQ(screenVariable(), kOnAlternateScreen);
        EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::ofChar('x'));
    }
    EXPECT_NE(sent().find("\x1b[?1049l"), std::string::npos);
}

// GNU screen as it comes: the user's rows above the cursor go up into the terminal's history
// before anything is drawn, no alternate screen is entered or left, the window is cleared so
// that nothing more goes there, and the last screen is drawn where it was, without colours.
TEST_F(PosixTerminalTest, ATerminalWithoutAnAlternateScreen) {
    answerWithoutEcho("\x1b[5;1R\x1b[1;1R\x1b[2;2R");
    {
        PosixTerminal terminal(slave_, slave_, "UTF-8", {}, kAsk);
        const std::string first = sent().substr(kProbe.size());
        EXPECT_EQ(first.substr(0, first.find('\x1b', 1)), "\x1b[22;1H\n\n\n\n")
            << "four rows of the user's text";
        EXPECT_EQ(first.find("\x1b[?1049h"), std::string::npos);
        EXPECT_EQ(screenVariable(), "(unset)");
        terminal.setAttribute(0x0F);
        terminal.clear();
        terminal.write("x");
        terminal.handOver(ChildNeeds::kTerminal);
        const std::string screen = sent();
        EXPECT_EQ(screen.find("\x1b[2J"), std::string::npos);
        EXPECT_NE(screen.find("\x1b[2H\x1b[J"), std::string::npos);
    }
    const std::string last = sent();
    EXPECT_EQ(last.find("\x1b[?1049l"), std::string::npos);
    // The terminal's own settings are back by then: its line feeds take a carriage return.
    const std::string lastScreen = "\x1b[0m\x1b[H\x1b[2K\x1b[2H\x1b[J\x1b[Hx\r\r\n";
    EXPECT_EQ(last.substr(last.size() - lastScreen.size()), lastScreen);
}

// Without an alternate screen, the rows of the user's text go up into the history: those above a
// cursor at the start of its row, and the cursor's row too when text stands before the cursor;
// never more than the terminal has.
TEST_F(PosixTerminalTest, TheUserTextGoesUpByTheRowsItTakes) {
    struct Case {
        const char* cursor;  // the answer to where the cursor stands
        std::size_t lineFeeds;
    };
    const Case cases[] = {
        {"\x1b[5;1R", 4}, {"\x1b[5;2R", 5},   {"\x1b[2;1R", 1},   {"\x1b[1;1R", 0},
        {"\x1b[1;7R", 1}, {"\x1b[22;1R", 21}, {"\x1b[22;9R", 22}, {"\x1b[40;1R", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor + 1);
        answerWithoutEcho(std::string(c.cursor) + "\x1b[1;1R\x1b[2;2R");
        {
            PosixTerminal terminal(slave_, slave_, "UTF-8", {}, kAsk);
            const std::string first = sent().substr(kProbe.size());
            ASSERT_EQ(first.find(kEnterAlternateScreen), std::string::npos);
            constexpr std::string_view kBottomRow = "\x1b[22;1H";
            const std::size_t at = first.rfind(kBottomRow, 0) == 0 ? kBottomRow.size() : 0;
            EXPECT_EQ(at != 0, c.lineFeeds != 0);
            EXPECT_EQ(first.find_first_not_of('\n', at) - at, c.lineFeeds);
        }
        sent();
    }
}

// A terminal that does not answer: after a while its type decides. Without an alternate screen
// the whole screen goes up into the history, where the user's text ends not being known.
TEST_F(PosixTerminalTest, ATerminalThatDoesNotAnswer) {
    TerminalAbilities noAlternateScreen;
    noAlternateScreen.alternateScreen = false;
    PosixTerminal terminal(slave_, slave_, "UTF-8", noAlternateScreen, kAsk);
    const std::string rows = "\x1b[22;1H" + std::string(22, '\n');
    const std::string first = sent();
    EXPECT_EQ(first.substr(kProbe.size(), rows.size()), rows);
    EXPECT_EQ(first.find(kEnterAlternateScreen, kProbe.size()), std::string::npos);
}

// A terminal that gives its device attributes but no position report (asked last, they come
// last): the answers are over, and its type decides without waiting for the rest. The wait
// allowed here would outlast the test.
TEST_F(PosixTerminalTest, ATerminalThatAnswersOnlyItsDeviceAttributes) {
    answerWithoutEcho("\x1b[?1;2cx");
    TerminalAbilities noAlternateScreen;
    noAlternateScreen.alternateScreen = false;
    constexpr std::int64_t kAnHour = std::int64_t{3600} * 1000;
    PosixTerminal terminal(slave_, slave_, "UTF-8", noAlternateScreen, kAnHour);
    // Its type's: no alternate screen entered.
    EXPECT_EQ(sent().find(kEnterAlternateScreen, kProbe.size()), std::string::npos);
    EXPECT_EQ(terminal.readKeyEvent(), KeyEvent::ofChar('x')) << "the answer is no key";
}

TEST_F(PosixTerminalTest, EndOfKeyInputEndsTheProgram) {
    PosixTerminal terminal(slave_, slave_, "UTF-8");
    close(master_);
    master_ = -1;
    try {
        terminal.readKeyEvent();
        ADD_FAILURE() << "a key came from a closed terminal";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 1);
        EXPECT_EQ(exit.report, "tolvandrick: key input ended\n");
    }
}

}  // namespace
}  // namespace tolvandrick::posix
