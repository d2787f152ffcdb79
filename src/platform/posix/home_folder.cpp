#include "platform/posix/home_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace tolvandrick::posix {
namespace {

// The home folder of the user's account in /etc/passwd ("name:password:uid:gid:gecos:home:
// shell"). The program is linked whole, where getpwuid would need the system's own libraries
// at run time; an account known only to a directory service has HOME set by its login anyway.
std::string accountHome() {
    std::ifstream accounts("/etc/passwd");
    const std::string uid = std::to_string(getuid());
    std::string line;
    while (std::getline(accounts, line)) {
        std::string_view fields[7];
        std::string_view rest = line;
        std::size_t count = 0;
        for (; count < 7; ++count) {
            const std::size_t colon = rest.find(':');
            fields[count] = rest.substr(0, colon);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        if (count >= 5 && fields[2] == uid && fields[5].substr(0, 1) == "/") {
            return std::string(fields[5]);
        }
    }
    return {};
}

}  // namespace

// A HOME that is unset or relative names no folder of the user's: a relative one would land
// wherever the program happens to run.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    return accountHome();
}

}  // namespace tolvandrick::posix
