#pragma once
// The command line, the GNU way: --help and --version (or a prefix of either) answer on
// standard output and end the program; any other option or argument is refused in one line on
// standard error with status 2; no argument at all starts the interactive program. "--" ends
// the options.

#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick {

struct CommandLineAnswer {
    bool interactive = true;  // nothing asked: the program runs
    int status = 0;
    std::string output;     // CP936, for standard output
    std::string complaint;  // CP936, one line for standard error
};

// arguments: CP936, without the program's name. dataDirectory: where the data directory lies
// on this platform, as the user finds it (CP936).
CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments,
                                    std::string_view dataDirectory);

// The status for a usage fault, as GNU programs give it.
inline constexpr int kUsageStatus = 2;

}  // namespace tolvandrick
