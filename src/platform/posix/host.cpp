#include "platform/host.h"

#include <unistd.h>

#include "core/program_exit.h"
#include "platform/posix/child_start.h"
#include "platform/posix/exit_signals.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/posix_texts.h"
#include "platform/posix/terminal_charset.h"

namespace tolvandrick {
namespace {

// Uninstalled only after the terminal is given back, so no signal finds it half restored.
struct SignalGuard {
    ~SignalGuard() { posix::exitsignals::uninstall(); }
};

class PosixHost : public Host {
  public:
    explicit PosixHost(const std::string& localeCharset)
        : terminal_(STDIN_FILENO, STDOUT_FILENO, posix::terminalCharset(localeCharset)),
          starter_(posix::interpreterPlace(), terminal_, localeCharset) {
        posix::exitsignals::install(STDIN_FILENO, terminal_.userSettings(), STDOUT_FILENO,
                                    terminal_.givingBackBytes());
    }

    Terminal& terminal() override { return terminal_; }
    ChildStarter& starter() override { return starter_; }

  private:
    SignalGuard signals_;
    posix::PosixTerminal terminal_;
    posix::PosixChildStarter starter_;
};

}  // namespace

std::unique_ptr<Host> makeHost() {
    if (!isatty(STDIN_FILENO)) throw ProgramExit{1, posix::text::kNotATerminal};
    return std::make_unique<PosixHost>(posix::localeCharset());
}

void hostShowReport(std::string_view report) {
    if (!report.empty()) hostWriteUserText(1, report);
}

}  // namespace tolvandrick
