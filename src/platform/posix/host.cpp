#include "platform/host.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/program_exit.h"
#include "core/stream_texts.h"
#include "platform/posix/child_start.h"
#include "platform/posix/exit_signals.h"
#include "platform/posix/home_folder.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/terminal_charset.h"
#include "platform/posix/terminal_type.h"
#include "platform/start_up.h"
#include "platform/user_text.h"

namespace tolvandrick {
namespace {

// Uninstalled only after the terminal is given back, so no signal finds it half restored.
struct SignalGuard {
    ~SignalGuard() { posix::exitsignals::uninstall(); }
};

// The claim is a lock on the working folder itself: no file is left behind, the system drops
// it at every end (kill -9 too), and the folder is the same whatever path led to it. The
// descriptor is closed in every child, so an editor left running cannot keep the folder taken.
class FolderClaim {
  public:
    FolderClaim() = default;
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;
    ~FolderClaim() {
        if (fd_ >= 0) close(fd_);
    }

    bool claim() {
        if (fd_ >= 0) return true;
        int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return true;  // a folder that cannot be opened is no one's to take
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return true;
        }
        const int error = errno;
        close(fd);
        // A file system without such locks tells nothing of another copy.
        return error != EWOULDBLOCK;
    }

  private:
    int fd_ = -1;
};

class PosixHost : public Host {
  public:
    PosixHost(const std::string& localeCharset, const std::string& interpreter,
              posix::TerminalAbilities abilities)
        : terminal_(STDIN_FILENO, STDOUT_FILENO, posix::terminalCharset(localeCharset), abilities,
                    posix::PosixTerminal::kAnswerWaitMs),
          starter_(interpreter, terminal_, localeCharset) {
        posix::exitsignals::install(STDIN_FILENO, terminal_.userSettings(), STDOUT_FILENO,
                                    terminal_.givingBackBytes());
    }

    Terminal& terminal() override { return terminal_; }
    ChildStarter& starter() override { return starter_; }
    bool claimWorkingFolder() override { return claim_.claim(); }

  private:
    SignalGuard signals_;
    posix::PosixTerminal terminal_;
    posix::PosixChildStarter starter_;
    FolderClaim claim_;
};

[[noreturn]] void cannotRun(const std::string& report) {
    throw ProgramExit{1, report, true};
}

bool runnable(const std::string& program) {
    struct stat st;
    return !program.empty() && stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(program.c_str(), X_OK) == 0;
}

}  // namespace

// Everything the program needs of its host is looked at before the terminal is taken, so a
// program that cannot run says why on the terminal as the user left it.
std::unique_ptr<Host> makeHost() {
    if (!isatty(STDIN_FILENO)) cannotRun(errorLine(text::kNotATerminal));
    if (!isatty(STDOUT_FILENO)) cannotRun(errorLine(text::kOutputNotATerminal));
    // The texts reach the terminal through the program's own CP936 tables, and no charset
    // library is loaded at run time: a terminal in another charset cannot show them (nor the
    // Chinese words of the refusal, so the run's language is English there).
    const std::string localeCharset = posix::localeCharset();
    const std::string terminalCharset = posix::terminalCharset(localeCharset);
    if (!posix::canShowTexts(terminalCharset)) {
        cannotRun(errorLine(text::kCharsetCannotShow, terminalCharset));
    }
    const std::string interpreter = posix::interpreterPlace();
    if (!runnable(interpreter)) {
        std::string places;
        for (const std::string& place : posix::interpreterPlaces()) {
            if (!places.empty()) places += inLanguage(text::kAndBetween, runLanguage());
            places += place;
        }
        cannotRun(errorLine(text::kNoInterpreter, places));
    }
    if (posix::homeFolder().empty()) cannotRun(errorLine(text::kNoHomeFolder));
    // Every screen of the program places the cursor; a terminal that cannot would show them as
    // a stream of stray characters.
    const char* term = std::getenv("TERM");
    const std::string type = term != nullptr ? term : "";
    const posix::TerminalAbilities abilities = posix::abilitiesOfType(type);
    if (!abilities.placesCursor) cannotRun(errorLine(text::kNoCursorAddressing, type));
    if (!abilities.speaksEcma48) cannotRun(errorLine(text::kNotAnAnsiTerminal, type));
    return std::make_unique<PosixHost>(localeCharset, interpreter, abilities);
}

void hostShowReport(std::string_view report) {
    if (!report.empty()) hostWriteUserText(1, report);
}

// A terminal stays when the program ends.
void hostAnswered() {}

}  // namespace tolvandrick
