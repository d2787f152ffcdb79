#include "outline/path_steps.h"

#include <vector>

#include "core/ascii.h"
#include "core/cp936.h"
#include "outline/code_lines.h"
#include "outline/outside_text.h"

namespace tolvandrick::steps {

namespace {

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 are devices with any extension and trailing blanks, and
// so are the console's own, CONIN$ and CONOUT$.
bool isDevice(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (ascii::equalIgnoringCase(base, device)) return true;
    }
    return base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
           (ascii::equalIgnoringCase(base.substr(0, 3), "COM") ||
            ascii::equalIgnoringCase(base.substr(0, 3), "LPT"));
}

std::string_view cutBack(std::string_view path) {
    const std::vector<bool> real = cp936::realBackslashes(path);
    std::size_t i = path.size();
    while (i > 0 && !real[i]) --i;
    return path.substr(0, i);
}

// The back-up walk from the 1-based position from, which it never looks at: one step left,
// then a look, while the count from last has not dropped below now.
std::string_view walkBack(std::string_view path, std::size_t from, std::int32_t last,
                          std::int32_t now) {
    const std::vector<bool> real = cp936::realBackslashes(path);
    std::int32_t j = last;
    std::size_t i = from;
    while (i > 0 && j >= now) {
        --i;
        if (i >= 1 && real[i]) --j;
    }
    return path.substr(0, i);
}

}  // namespace

std::string nextPath(std::string_view path, std::int32_t last, std::int32_t now,
                     std::string_view name) {
    std::string next;
    if (now == last) {
        next = cutBack(path);
    } else if (now < last) {
        next = walkBack(path, path.size(), last, now);
    } else {
        next = std::string(path) + "\\";
    }
    return next + std::string(name);
}

Str makeFolderCommand(const Str& path) {
    return Str("md \"" + outside::literal(path.view()) + "\"");
}

bool fitsOneCommand(std::string_view path) {
    // The 250 is 255 less the four bytes of the md opening and the closing quote. A path of 248
    // bytes with three percent signs grows to 251 and is turned down.
    return path.size() <= Str::capacity() && outside::literal(path).size() <= 250;
}

bool networkOrDevicePath(std::string_view path) {
    // The first four bytes md reads: a double quote of the path's own is left out.
    std::string start;
    for (std::size_t i = 0; i < path.size() && start.size() < 4; ++i) {
        if (path[i] != '"') start += path[i];
    }
    auto separator = [&](std::size_t i) {
        return i < start.size() && (start[i] == '\\' || start[i] == '/');
    };
    return (separator(0) && separator(1)) ||
           (separator(0) && start.compare(1, 2, "??") == 0 && separator(3));
}

bool refusedByWindows(std::string_view path) {
    std::size_t start = 0;
    // The extra round at i == path.size() closes the last name, which has no separator behind it.
    // Stepping by whole characters keeps a second byte such as 0x7C from being taken for "|".
    for (std::size_t i = 0; i <= path.size();) {
        const std::size_t length = i < path.size() ? cp936::characterLength(path, i) : 1;
        const bool end = i == path.size() || path[i] == '\\' || path[i] == '/';
        if (end) {
            if (isDevice(path.substr(start, i - start))) return true;
            start = i + 1;
        } else if (length == 1) {
            const auto b = static_cast<unsigned char>(path[i]);
            if (b < 32 || std::string_view("<>:\"|?*").find(path[i]) != std::string_view::npos) {
                return true;
            }
        }
        i += length;
    }
    return false;
}

std::optional<messages::NotMade> TreeWalk::nameRefusal(std::string_view name) {
    // A control byte never reaches a command line; a ":" would make the name drive-relative
    // ("c:d" makes d in the current folder of drive C).
    if (auto fault = codetext::nameFault(name)) {
        return fault->byte == '\t' ? messages::NotMade::kTabInName
                                   : messages::NotMade::kControlByte;
    }
    if (name.find(':') != std::string_view::npos) return messages::NotMade::kRefusedName;
    return std::nullopt;
}

std::optional<messages::NotMade> TreeWalk::pathRefusal(std::string_view path) const {
    // An outline may come from anyone: a path that leaves the disk would have md contact the
    // host it names, with the user's credentials.
    if (networkOrDevicePath(path)) return messages::NotMade::kNetworkPath;
    // A cut command would make another folder than the line's, and md cannot make a name longer
    // than the disk keeps.
    if (!fitsOneCommand(path) || nameTooLong_(path)) return messages::NotMade::kTooLong;
    return std::nullopt;
}

Step TreeWalk::take(std::int32_t now, std::string_view name, bool lineTooLong) {
    Step step;
    if (now > LAST + 1) {
        step.kind = Step::Kind::kDepthJump;
        return step;
    }
    if (notMadeDepth_ && now <= *notMadeDepth_) notMadeDepth_.reset();
    std::optional<messages::NotMade> why =
        lineTooLong ? messages::NotMade::kTooLong : nameRefusal(name);
    step.kind = Step::Kind::kNotAsked;
    if (notAsked_ && now > notAsked_->depth) {
        LAST = now;
        step.why = why.value_or(messages::NotMade::kParentNotMade);
        return step;
    }
    std::string path;
    if (notAsked_) {
        // The line not asked for counts as one level whatever backslashes its name holds: the
        // walks start from its place behind the path it was put on, as if it had been asked for.
        const std::string& base = notAsked_->base;
        path = now == notAsked_->depth ? cutBack(base)
                                       : walkBack(base, base.size() + 1, notAsked_->depth, now);
        path += name;
        notAsked_.reset();
    } else {
        path = nextPath(PATH.view(), LAST, now, name);
    }
    if (!why) why = pathRefusal(path);
    LAST = now;
    if (why) {
        notAsked_ = NotAsked{now, path.substr(0, path.size() - name.size())};
        step.why = *why;
        return step;
    }
    PATH = path;
    step.kind = Step::Kind::kMake;
    step.command = makeFolderCommand(PATH);
    step.folder = outside::unquoted(PATH.view());
    return step;
}

bool TreeWalk::madeNothing() {
    if (notMadeDepth_) return true;
    notMadeDepth_ = LAST;
    return false;
}

}  // namespace tolvandrick::steps
