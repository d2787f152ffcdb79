#pragma once
// The console on a POSIX terminal: raw key input through the key parser, output through the
// screen writer in the terminal's charset, one write a screen change. The program runs on the
// terminal's alternate screen, with the user's window title kept on the title stack, so that
// the user's normal screen and title come back as they were; its last screen is written there as
// text. A terminal without an alternate screen (GNU screen as it comes, the Linux console) has
// the user's text scrolled up into its history first, and keeps the last screen where it is.
// Stopped (the suspend key, SIGTSTP), it gives the terminal back first; continued, it takes it
// again and draws its screen afresh, as it does when the window changed its size. A terminal
// smaller than the window gets screens of its own size.

#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/posix/child_start.h"
#include "platform/posix/key_parser.h"
#include "platform/posix/screen_writer.h"
#include "platform/posix/terminal_type.h"
#include "platform/terminal.h"

namespace tolvandrick::posix {

class PosixTerminal : public Terminal, public TerminalHandover {
  public:
    // How long the terminal may take to answer where its cursor is: at once on a local terminal,
    // a round trip away over a network, and longer once it has begun to answer. One that has
    // said nothing by the shorter time is taken as one that never answers (a late answer is no
    // key: the key parser drops it).
    static constexpr std::int64_t kAnswerWaitMs = 1500;
    static constexpr std::int64_t kSilenceWaitMs = 300;

    // Takes the terminal on inputFd (keys and settings) and outputFd. Throws ProgramExit when
    // inputFd is no terminal. Given a time to wait for the answers, it learns from the terminal
    // whether it has an alternate screen now; else, or without the answers, it takes what its
    // terminfo entry's capabilities say.
    PosixTerminal(int inputFd, int outputFd, const std::string& charset,
                  TerminalAbilities abilities = {}, std::int64_t askWithinMs = 0);
    // Gives the terminal back as it was found, the last screen written on it as text.
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    void clear() override;
    void moveCursor(int column, int row) override { writer_.moveCursor(column, row); }
    CursorPosition cursor() const override { return writer_.cursor(); }
    int columns() const override { return writer_.columns(); }
    int rows() const override { return writer_.rows(); }
    void write(std::string_view cp936) override { writer_.write(cp936); }
    void setAttribute(std::uint8_t attribute) override { writer_.setAttribute(attribute); }
    std::uint8_t attribute() const override { return writer_.attribute(); }
    // Ends the program with a report when the key input ends (end of file, a hang-up).
    KeyEvent readKeyEvent() override;
    bool hasPromptKeys() const override { return true; }

    void handOver(ChildNeeds needs) override;
    void takeBack() override;
    void stopWhileHandedOver() override;

    // For a signal that ends the program: the settings and the bytes that give the terminal
    // back.
    const termios& userSettings() const { return userSettings_; }
    std::string givingBackBytes() const;

  private:
    // Writes what waits for the terminal, then modesAfter, in one write.
    void flush(std::string_view modesAfter = {});
    bool writeAll(std::string_view bytes);
    std::string programModeBytes() const;
    std::string leavingBytes() const;
    bool tallerThanWindow() const;
    void apply(const termios& settings);
    // The window's size on this terminal: smaller where the terminal is.
    void followSize();
    // Asks the terminal whether it has an alternate screen; the keys typed meanwhile are kept
    // for the key parser. Gives where the cursor stood, when the terminal said.
    std::optional<CursorReport> askForAlternateScreen(std::int64_t withinMs, bool& alternateScreen);
    // On a terminal without an alternate screen: the user's rows above the cursor go up into
    // the terminal's history, out of the window's way.
    std::string userTextOutOfTheWay(std::optional<CursorReport> cursor) const;
    // A stop request or a resume noted since the last look.
    void actOnJobControl();
    void takeAgain();

    int inputFd_;
    int outputFd_;
    bool alternateScreen_ = true;
    termios userSettings_{};
    termios programSettings_{};
    ScreenWriter writer_;
    KeyParser parser_;
    std::string pendingModes_;  // the program's terminal modes, sent before its next output
    std::string sizeBack_;      // the window's size as found, where a command may have grown it
    int windowRows_ = 0;        // as last asked for (0: unknown)
    bool userSettingsApplied_ = false;  // handed over with the user's settings and modes
    bool resized_ = false;              // the window's size changed since the last flush
};

}  // namespace tolvandrick::posix
