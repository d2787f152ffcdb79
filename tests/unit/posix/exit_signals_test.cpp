// The handler of the signals that end the program, each case in a child process of its own, as
// the program is: the signal raised there, the child's end and what it left seen from here.

#include "platform/posix/exit_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/interruption.h"
#include "support/temporary_folder.h"

namespace tolvandrick::posix {
namespace {

namespace fs = std::filesystem;

// What the program writes to give the terminal back: it leaves the alternate screen.
constexpr std::string_view kGiveBack = "\x1b[?1049l";

// A failed step in a forked child ends it with a status of its own, which the test names.
enum ChildFault { kSignalReturned = 90, kNoGrandchild, kGrandchildNotReady };

class ExitSignals : public testing::InTemporaryFolder {
  protected:
    void SetUp() override {
        InTemporaryFolder::SetUp();
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal_, 0);
        ASSERT_EQ(tcgetattr(terminal_, &userSettings_), 0);
        ASSERT_EQ(pipe(output_), 0);
    }
    void TearDown() override {
        for (int fd : {terminal_, master_, output_[0], output_[1]}) {
            if (fd >= 0) close(fd);
        }
        InTemporaryFolder::TearDown();
    }

    // In the child: the handlers installed as the program installs them, the terminal raw as
    // the program keeps it, and a line typed that the program has not read.
    void installAsTheProgram() const {
        exitsignals::install(terminal_, userSettings_, output_[1], std::string(kGiveBack));
        termios raw = userSettings_;
        cfmakeraw(&raw);
        tcsetattr(terminal_, TCSANOW, &raw);
        const char typed[] = "dir\n";
        (void)!write(master_, typed, sizeof typed - 1);
        // The line reaches the terminal's input queue by way of the kernel's own worker.
        pollfd arrived{terminal_, POLLIN, 0};
        poll(&arrived, 1, 5000);
    }

    // Runs body in a child process and gives its wait status.
    template <typename Body>
    static int inChild(Body body) {
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT's default action leaves no core here
            body();
            _exit(kSignalReturned);
        }
        // A handler that never lets the child end fails the test rather than hang it.
        int status = 0;
        for (int tries = 0; waitpid(child, &status, WNOHANG) == 0; ++tries) {
            if (tries == 10'000) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the child did not end";
                break;
            }
            const timespec pause{0, 1'000'000};
            nanosleep(&pause, nullptr);
        }
        return status;
    }

    std::string written() {
        close(output_[1]);
        output_[1] = -1;
        std::string bytes;
        char buffer[256];
        ssize_t n;
        while ((n = read(output_[0], buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    bool inputWaiting() const {
        pollfd ready{terminal_, POLLIN, 0};
        return poll(&ready, 1, 0) > 0;
    }

    termios settingsNow() const {
        termios now{};
        tcgetattr(terminal_, &now);
        return now;
    }

    int master_ = -1;
    int terminal_ = -1;
    int output_[2] = {-1, -1};
    termios userSettings_{};
};

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string described(int status) {
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

TEST_F(ExitSignals, AnEndingSignalGivesTheTerminalBackRemovesTheHeldFilesAndEndsTheProgramByIt) {
    for (int signal : kEndingSignals) {
        SCOPED_TRACE(strsignal(signal));
        for (const char* name : {"held.txt", "Fixit.bat", "released.txt", "user.txt"}) {
            testing::writeBytes(name, "bytes");
        }
        const int status = inChild([&] {
            installAsTheProgram();
            hostRemoveOnInterruption("held.txt");
            hostRemoveOnInterruption("FIXIT.BAT");  // the same file by the Windows rules
            hostRemoveOnInterruption("Released.Txt");
            hostKeepOnInterruption("released.txt");
            kill(getpid(), signal);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << described(status);
        EXPECT_FALSE(fs::exists("held.txt"));
        EXPECT_FALSE(fs::exists("Fixit.bat"));
        EXPECT_TRUE(fs::exists("released.txt"));
        EXPECT_TRUE(fs::exists("user.txt"));
        EXPECT_EQ(written(), kGiveBack);
        EXPECT_TRUE(sameSettings(settingsNow(), userSettings_));
        EXPECT_FALSE(inputWaiting()) << "the line typed would reach the shell";
        ASSERT_EQ(pipe(output_), 0);
    }
}

// "trap '' INT", nohup, a job started in the background: the program was started with the signal
// ignored, and so it stays, for the program and (through execve) for every child it starts.
TEST_F(ExitSignals, ASignalIgnoredWhenTheProgramStartedStaysIgnored) {
    for (int signal : kEndingSignals) {
        SCOPED_TRACE(strsignal(signal));
        testing::writeBytes("held.txt", "bytes");
        const int status = inChild([&] {
            ::signal(signal, SIG_IGN);
            installAsTheProgram();
            hostRemoveOnInterruption("held.txt");
            kill(getpid(), signal);
            struct sigaction now {};
            sigaction(signal, nullptr, &now);
            if (now.sa_handler != SIG_IGN) _exit(2);  // a child it starts inherits it as well
            _exit(0);
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << described(status);
        EXPECT_TRUE(fs::exists("held.txt"));
        EXPECT_EQ(written(), "");
        ASSERT_EQ(pipe(output_), 0);
    }
}

// The interpreter that gets the signal may still be writing a working file as it ends: the
// program waits for it, then removes the file, so that none comes back once removed.
TEST_F(ExitSignals, TheChildEndsBeforeTheFilesAreRemoved) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        testing::writeBytes("Open.bat", "dir");
        // The interpreter tells its process id on the first, once to the program and once to
        // the test, and holds the second open until it ends.
        int told[2];
        int ended[2];
        ASSERT_EQ(pipe(told), 0);
        ASSERT_EQ(pipe(ended), 0);
        const int status = inChild([&] {
            close(ended[0]);
            const pid_t interpreter = fork();
            if (interpreter < 0) _exit(kNoGrandchild);
            if (interpreter == 0) {
                // An interpreter that writes the batch file once more on its way out.
                for (int fd : {output_[0], output_[1], terminal_, master_}) close(fd);
                struct sigaction ending {};
                ending.sa_handler = [](int) {
                    const timespec pause{0, 20'000'000};
                    nanosleep(&pause, nullptr);
                    const int fd = open("Open.bat", O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    (void)!write(fd, "again", 5);
                    close(fd);
                    _exit(0);
                };
                sigemptyset(&ending.sa_mask);
                sigaction(signal, &ending, nullptr);
                const pid_t self[2] = {getpid(), getpid()};  // for the program and for the test
                (void)!write(told[1], self, sizeof self);
                close(told[1]);
                for (;;) pause();
            }
            close(ended[1]);
            pid_t ready = 0;
            if (read(told[0], &ready, sizeof ready) != sizeof ready) _exit(kGrandchildNotReady);
            installAsTheProgram();
            exitsignals::setChild(interpreter);
            hostRemoveOnInterruption("Open.bat");
            kill(getpid(), signal);
        });
        close(told[1]);
        close(ended[1]);
        pid_t interpreter = 0;
        ASSERT_EQ(read(told[0], &interpreter, sizeof interpreter),
                  static_cast<ssize_t>(sizeof interpreter));
        close(told[0]);
        // The end of a test that hangs, not a measure of speed: the interpreter is sent the
        // signal at once or never.
        pollfd gone{ended[0], POLLIN, 0};
        const bool interpreterEnded = poll(&gone, 1, 10'000) == 1;
        if (!interpreterEnded) kill(interpreter, SIGKILL);
        close(ended[0]);
        EXPECT_TRUE(interpreterEnded) << "the interpreter was never sent the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << described(status);
        EXPECT_FALSE(fs::exists("Open.bat"));
        written();
        ASSERT_EQ(pipe(output_), 0);
    }
}

}  // namespace
}  // namespace tolvandrick::posix
