#pragma once
// The process-wide part of giving the terminal back: a signal that ends the program restores
// the terminal's settings, discards the keys still waiting, passes the signal on to a running
// child and waits a moment for its end, removes the working files the program holds
// (platform/posix/interruption_files.h) and then takes its default action. The interrupt and
// quit keys are a running child's own (childEnded). The handler only calls
// tcsetattr, tcflush, write, kill, waitpid, poll, unlink and raise; the other handlers only note
// what came.

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <string>

namespace tolvandrick::posix::exitsignals {

// Settings and bytes that give the terminal back; they are copied.
void install(int terminalFd, const termios& settings, int outputFd, const std::string& bytes);
// The previous dispositions come back.
void uninstall();

// The child to pass signals on to; 0 for none. Every signal is blocked while the child is
// started: none is lost between the start and the record of it, and none runs a handler in a
// child that still borrows the program's memory.
void blockWhileStarting();
void setChild(pid_t child);
void unblockAfterStarting();
// Between the two: the mask to wait for the child with (the mask before the start, the
// job-control signals let through).
sigset_t waitMaskAfterStarting();
// The child ended with this status (as waitpid gives it). While it ran, the interrupt and quit
// keys were its own: ended by one of them, as an editor that does not take the key is, it ends
// the program as that key would have (the terminal back, the working files removed), as the
// shell ends a script whose command the key ended. Otherwise the program goes on.
void childEnded(int status);

// True once after the terminal's window size changed.
bool takeWindowChange();

// Job control. A stop request (SIGTSTP: the terminal's suspend key, or sent) and a resume
// (SIGCONT) are only noted by their handlers, as a window change is. All three are blocked
// while the program works and unblocked where it waits, with the mask below, so that none is
// noted too late to be acted on. A stop request the program was started to ignore (no job
// control) stays ignored.
bool takeStopRequest();
bool takeResumed();
// The signal mask to wait with: the program's own, the job-control signals let through.
sigset_t waitMask();
// Stops the program as the suspend key would; returns once it is continued (fg, SIGCONT).
void stopHere();

}  // namespace tolvandrick::posix::exitsignals
