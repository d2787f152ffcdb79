// Text for the user outside the console, in the charset of the user's locale.

#include "platform/user_text.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/charset_conversion.h"
#include "platform/posix/locale_charset.h"
#include "platform/start_up.h"

namespace tolvandrick {

std::string hostUserText(std::string_view cp936) {
    return posix::inCharset(cp936, posix::userCharset());
}

std::string cp936FromUserText(std::string_view text) {
    return posix::fromCharset(text, posix::userCharset());
}

// Stream 2 is standard error, any other number standard output. A write may take just part of the
// bytes: of 10 with 4 taken, the loop sends the other 6. A result of 0 counts as failure, so the
// loop cannot spin without progress.
bool hostWriteUserText(int stream, std::string_view cp936) {
    const std::string bytes = hostUserText(cp936);
    std::string_view left = bytes;
    while (!left.empty()) {
        ssize_t n = ::write(stream == 2 ? STDERR_FILENO : STDOUT_FILENO, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The "~" is returned as it stands, not replaced by the home folder, so this is text to read and
// not a path to open.
std::string hostDataDirectoryShown() {
    return "~/Application Data/Vantoq/Tolvandrick";
}

}  // namespace tolvandrick
