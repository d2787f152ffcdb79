#include "platform/posix/home_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tolvandrick::posix {
namespace {

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t colon = line.find(':');
        fields.push_back(line.substr(0, colon));
        if (colon == std::string_view::npos) return fields;
        line.remove_prefix(colon + 1);
    }
}

// The file whole, with system calls: the stand-in interpreter, which asks for the home folder
// too, links no iostreams, whose set-up would cost each of its many runs.
std::string fileBytes(const char* path) {
    std::string bytes;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes;
}

}  // namespace

std::string homeInPasswd(std::string_view passwd, unsigned long uid) {
    const std::string wanted = std::to_string(uid);
    while (!passwd.empty()) {
        std::size_t end = passwd.find('\n');
        std::string_view line = passwd.substr(0, end);
        passwd.remove_prefix(end == std::string_view::npos ? passwd.size() : end + 1);
        std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.size() >= 7 && fields[2] == wanted) {
            std::string_view home = fields[5];
            return !home.empty() && home.front() == '/' ? std::string(home) : std::string();
        }
    }
    return {};
}

// A HOME that is unset or relative names no folder of the user's: a relative one would land
// wherever the program happens to run. The account's home comes from /etc/passwd itself: the
// program is statically linked, where getpwuid would need the system's own libraries at run time;
// an account known only to a directory service has HOME set by its login anyway.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    return homeInPasswd(fileBytes("/etc/passwd"), static_cast<unsigned long>(getuid()));
}

}  // namespace tolvandrick::posix
