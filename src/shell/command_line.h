#pragma once
// The command line, read as the platform's programs read theirs (hostCommandLineRules), and
// answered in the user's language:
// - GNU: --help and --version (or a prefix of either) answer on standard output and end the
//   program, whichever place they take among the operands, as getopt_long permutes them; the
//   first option decides. Any other option, an option given a value, or an operand, is refused
//   in the GNU form (an error line, then where to find help) on standard error with status 2.
//   "--" ends the options. No argument at all starts the interactive program.
// - Windows: /?, -?, -h and --help answer with the help, --version (or a prefix of either long
//   option) with the version; any other argument starts the program as if none were given:
//   Explorer passes the path of a file dropped onto the program, shortcuts pass their own.

#include <string>
#include <string_view>
#include <vector>

#include "platform/start_up.h"

namespace tolvandrick {

struct CommandLineAnswer {
    bool interactive = true;  // nothing asked: the program runs
    int status = 0;
    std::string output;     // CP936, for standard output
    std::string complaint;  // CP936, for standard error
};

struct CommandLineSetting {
    CommandLineRules rules = CommandLineRules::kGnu;
    Language language = Language::kEnglish;
    // Where the data directory lies on this platform, as the user finds it (CP936).
    std::string_view dataDirectory;
};

// arguments: CP936, without the program's name.
CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments,
                                    const CommandLineSetting& setting);

// "tolvandrick 1.0.1.0", the first line of the version, as GNU programs begin it.
std::string versionLine();

// The status for a usage fault, as GNU programs give it.
inline constexpr int kUsageStatus = 2;

}  // namespace tolvandrick
