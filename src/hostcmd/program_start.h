#pragma once
// Other programs the interpreter starts, straight from their argument lists, never through a
// shell: on the terminal and waited for (an editor, a text browser), or away from it in a new
// session (a desktop's opener).

#include <optional>
#include <string>
#include <vector>

namespace tolvandrick::hostcmd {

using Words = std::vector<std::string>;

// Found as execvp would find it: on PATH, or as written when the name holds a "/".
bool onPath(const std::string& name);

// Runs a program on the terminal and waits for it: it shares the terminal. Like system(), the
// waiting side ignores Ctrl-C and Ctrl-\ meant for the program on the terminal; a program they
// end ends the interpreter by the same signal (unless it was started to ignore it), as the shell
// ends a script. A SIGTERM or SIGHUP is passed on to the program and ends both. Gives the errno of
// a failed start, or 0 with the program's exit status in status (128 and the signal's number for
// one a signal ended).
int runOnTerminal(const Words& words, int& status);

// A program started in a new session (setsid), so that nothing it starts can take the
// terminal, with its standard input from /dev/null and its output captured in an anonymous
// file.
struct AwayRun {
    bool started = false;
    // It ended within the time given, and how: its exit status, or nothing when a signal ended
    // it; what it printed, the first bytes of it.
    bool ended = false;
    std::optional<int> exitStatus;
    std::string printed;
};
// waitMs: how long it may take; nothing: as long as it runs.
AwayRun runAway(const Words& words, std::optional<int> waitMs);

}  // namespace tolvandrick::hostcmd
