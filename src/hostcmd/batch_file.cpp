/*
 * Reads a batch file line by line and replaces the percent signs in a line. The two halves share
 * no state: BatchFile::next hands out raw lines and keeps only a path and a byte offset, while
 * expandPercents works on whatever line it is given and asks its Expansion for arguments,
 * variables and full names. Neither looks at carets or command signs, and expansion leaves double
 * quotes alone except in the %~ forms.
 */
#include "hostcmd/batch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/ascii.h"

namespace tolvandrick::hostcmd {

// An empty line gives kLine with an empty string, so callers must go by the result and not by the
// text. With "ab\r\ncd" the first call stops at index 3 and moves offset_ to 4, the second gives
// "cd" without a line end, the third gives kEnd.
BatchFile::Read BatchFile::next(std::string& line) {
    line.clear();
    // Closed again before the line runs, so no child can inherit it: no O_CLOEXEC, which musl
    // makes sure of by one more system call on every open.
    int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return Read::kMissing;
    bool any = false;
    char buffer[512];
    for (;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, offset_);
        if (n < 0 && errno == EINTR) continue;
        // A read error other than EINTR ends the line like the end of the file does.
        if (n <= 0) break;
        any = true;
        const char* end = static_cast<const char*>(std::memchr(buffer, '\n', n));
        std::size_t used = end ? static_cast<std::size_t>(end - buffer) + 1 : std::size_t(n);
        offset_ += static_cast<off_t>(used);
        for (std::size_t i = 0; i < used; ++i) {
            if (buffer[i] != '\r' && buffer[i] != '\n') line += buffer[i];
        }
        // A line longer than the buffer goes round again, appending to the same string from the
        // advanced offset.
        if (end) break;
    }
    ::close(fd);
    return any ? Read::kLine : Read::kEnd;
}

namespace {

using ascii::isDigit;

// A leading quote goes even without a partner; a quote that stands only at the end stays.
std::string withoutQuotes(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return std::string(text.substr(1, text.size() - 2));
    }
    if (!text.empty() && text.front() == '"') return std::string(text.substr(1));
    return std::string(text);
}

// The parts of a full name that the modifiers f, d, p, n and x pick, in that order.
std::string nameParts(const std::string& full, std::string_view modifiers) {
    if (modifiers.find('f') != std::string_view::npos) return full;
    std::size_t slash = full.rfind('\\');
    std::size_t folderEnd = slash == std::string::npos ? 2 : slash + 1;
    std::string base = full.substr(folderEnd);
    std::size_t dot = base.rfind('.');
    std::string result;
    if (modifiers.find('d') != std::string_view::npos) result += full.substr(0, 2);
    if (modifiers.find('p') != std::string_view::npos) result += full.substr(2, folderEnd - 2);
    if (modifiers.find('n') != std::string_view::npos) result += base.substr(0, dot);
    if (modifiers.find('x') != std::string_view::npos && dot != std::string::npos) {
        result += base.substr(dot);
    }
    return result;
}

}  // namespace

// One pass from left to right: what is put in goes straight to the result and is not expanded
// again.
std::string expandPercents(std::string_view line, const Expansion& with) {
    auto argument = [&](char digit) -> std::string {
        std::size_t n = static_cast<std::size_t>(digit - '0');
        return n < with.arguments.size() ? with.arguments[n] : std::string();
    };
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= line.size()) break;  // a lone percent sign at the end is removed
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            i += 2;
        } else if (isDigit(next)) {
            out += argument(next);
            i += 2;
        } else if (next == '*') {
            // Starts at 1, because %* leaves out the batch file's own name in %0.
            for (std::size_t n = 1; n < with.arguments.size(); ++n) {
                if (n > 1) out += ' ';
                out += with.arguments[n];
            }
            i += 2;
        } else if (std::size_t m = line.find_first_not_of("fdpnx", i + 2);
                   next == '~' && m != std::string_view::npos && isDigit(line[m])) {
            // For "%~dp0" at i = 0, m is 4, the modifiers are "dp" and reading goes on at 5. A
            // "%~" without a digit after its letters falls through to the variable branch.
            std::string bare = withoutQuotes(argument(line[m]));
            std::string_view modifiers = line.substr(i + 2, m - i - 2);
            std::size_t n = static_cast<std::size_t>(line[m] - '0');
            out += modifiers.empty() || bare.empty() ? bare
                                                     : nameParts(with.fullName(n, bare), modifiers);
            i = m + 1;
        } else if (std::size_t close = line.find('%', i + 1); close != std::string_view::npos) {
            // The name has at least one character, since "%%" was taken above.
            std::string_view name = line.substr(i + 1, close - i - 1);
            if (std::optional<std::string> value = with.variable(name)) out += *value;
            i = close + 1;
        } else {
            ++i;  // a lone percent sign is removed
        }
    }
    return out;
}

}  // namespace tolvandrick::hostcmd
