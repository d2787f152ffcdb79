// charset_relay CHARSET COMMAND [ARGUMENT...]: runs COMMAND on a pseudo-terminal of its own that
// speaks CHARSET, in front of a terminal that speaks UTF-8 (tmux reads every pane as UTF-8). What
// COMMAND writes is converted to UTF-8, what is typed is converted to CHARSET; the window size
// follows the outer terminal's. Ends with COMMAND's status (128 + the signal that ended it).
// A test helper, as a terminal in that charset would be (luit does the same for X terminals).

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile sig_atomic_t gResized = 0;

void onResize(int) {
    gResized = 1;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A stream of bytes in one charset to another; a character split between two reads waits for
// its end, a byte that starts none becomes "?".
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::string push(const char* bytes, std::size_t count) {
        pending_.append(bytes, count);
        std::string out;
        char buffer[4096];
        std::size_t at = 0;
        while (at < pending_.size()) {
            char* in = pending_.data() + at;
            std::size_t inLeft = pending_.size() - at;
            char* dst = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t result = iconv(cd_, &in, &inLeft, &dst, &outLeft);
            out.append(buffer, sizeof buffer - outLeft);
            at = pending_.size() - inLeft;
            if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            if (errno == EINVAL) break;  // the rest of the character comes with the next read
            out += '?';
            ++at;
        }
        pending_.erase(0, at);
        return out;
    }

  private:
    iconv_t cd_;
    std::string pending_;
};

void copySize(int from, int to) {
    winsize size{};
    if (ioctl(from, TIOCGWINSZ, &size) == 0) ioctl(to, TIOCSWINSZ, &size);
}

int statusOf(int waited) {
    return WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: charset_relay CHARSET COMMAND [ARGUMENT...]\n");
        return 2;
    }
    Converter shown("UTF-8", argv[1]);
    Converter typed(argv[1], "UTF-8");
    if (!shown.usable() || !typed.usable()) {
        std::fprintf(stderr, "charset_relay: iconv knows no charset %s\n", argv[1]);
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("charset_relay: no pseudo-terminal");
        return 2;
    }
    const std::string slaveName = ptsname(master);
    termios outer{};
    const bool onTerminal = tcgetattr(STDIN_FILENO, &outer) == 0;
    copySize(STDIN_FILENO, master);

    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(slaveName.c_str(), O_RDWR);
        if (slave < 0) _exit(127);
        ioctl(slave, TIOCSCTTY, 0);
        if (onTerminal) tcsetattr(slave, TCSANOW, &outer);  // as the user's terminal is set
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) close(slave);
        close(master);
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    if (onTerminal) {
        termios raw = outer;
        cfmakeraw(&raw);  // every key goes through to the inner terminal, which acts on it
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    struct sigaction resize {};
    resize.sa_handler = onResize;
    sigaction(SIGWINCH, &resize, nullptr);

    char bytes[4096];
    for (bool open = true; open;) {
        if (gResized) {
            gResized = 0;
            copySize(STDIN_FILENO, master);
        }
        pollfd ready[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) continue;
        if (ready[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(master, bytes, sizeof bytes);
            if (n > 0) {
                writeAll(STDOUT_FILENO, shown.push(bytes, static_cast<std::size_t>(n)));
            } else if (n == 0 || errno != EINTR) {
                open = false;  // the inner terminal has no one left on it
            }
        }
        if (open && (ready[1].revents & POLLIN)) {
            ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
            if (n > 0) writeAll(master, typed.push(bytes, static_cast<std::size_t>(n)));
        }
    }
    int waited = 0;
    while (waitpid(child, &waited, 0) < 0 && errno == EINTR) {
    }
    if (onTerminal) tcsetattr(STDIN_FILENO, TCSANOW, &outer);
    return statusOf(waited);
}
