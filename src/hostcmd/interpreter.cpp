/*
 * Takes a batch file from its text to running commands. A line is read, has its percent
 * expressions filled in, is joined with the lines that continue it, and is then split into
 * commands held together by joiners. The chain decides which commands run, each gets its pipe ends
 * and redirections on the standard handles, and the dispatcher looks its first word up in a table
 * of verbs. A verb that gives up throws a complaint, which is printed at the call so that the next
 * command still runs. The error level is what one line hands to the next, and the ended flag stops
 * both the chain and the reading.
 */
#include "hostcmd/interpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/ascii.h"
#include "core/cp936.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/output.h"
#include "hostcmd/verb_support.h"
#include "hostcmd/verbs.h"
#include "platform/posix/file_opening.h"
#include "platform/posix/profile_folder.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick::hostcmd {
namespace {

struct VerbEntry {
    std::string_view name;
    Verb run;
};

// Every command the interpreter knows, by its name, matched case-insensitively.
constexpr std::array<VerbEntry, 19> kVerbs = {{
    {"cd", verbs::cd},          {"chcp", verbs::chcp},         {"chdir", verbs::cd},
    {"cls", verbs::cls},        {"copy", verbs::copy},         {"del", verbs::del},
    {"dir", verbs::dir},        {"echo", verbs::echo},         {"erase", verbs::del},
    {"exit", verbs::exitBatch}, {"explorer", verbs::explorer}, {"md", verbs::md},
    {"mkdir", verbs::md},       {"mode", verbs::mode},         {"rd", verbs::rd},
    {"rem", verbs::rem},        {"rmdir", verbs::rd},          {"start", verbs::start},
    {"title", verbs::title},
}};

using ascii::isDigit;
using ascii::isLetter;

// Takes only the leading letters, so "cd.." gives "cd" and text that starts with a quote or digit
// gives an empty word.
std::string_view verbWord(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isLetter(text[n])) ++n;
    return text.substr(0, n);
}

const VerbEntry* findVerb(std::string_view text) {
    std::string_view word = verbWord(text);
    if (word.size() < text.size()) {
        auto next = static_cast<unsigned char>(text[word.size()]);
        // "cd.." and "echo." are commands; "mdx", "md2" and "md運" are not.
        if (isDigit(static_cast<char>(next)) || next >= 0x80) return nullptr;
    }
    for (const auto& verb : kVerbs) {
        if (ascii::equalIgnoringCase(word, verb.name)) return &verb;
    }
    return nullptr;
}

// Blanks may follow the colon, nothing else: "c: " is a drive line, "c:\x" is not.
bool isDriveLine(std::string_view text) {
    return text.size() >= 2 && isLetter(text[0]) && text[1] == ':' &&
           trimmed(text.substr(2)).empty();
}

// The standard handles a command was given, put back when it ends.
class HandleSwap {
  public:
    HandleSwap() = default;
    // A copy would put the same handles back and close the saved ones a second time.
    HandleSwap(const HandleSwap&) = delete;
    HandleSwap& operator=(const HandleSwap&) = delete;
    ~HandleSwap() {
        for (int h = 0; h < 3; ++h) {
            // kClosed is negative as well, so the next test passes over it once the handle is
            // closed again.
            if (saved_[h] == kClosed) close(h);
            if (saved_[h] < 0) continue;
            dup2(saved_[h], h);
            close(saved_[h]);
        }
    }
    void put(int handle, int fd) {
        if (handle < 0 || handle > 2) return;
        // Only the first change of a handle saves it. With two redirections of handle 1, the
        // second finds it saved, and the end restores the original rather than the first file.
        if (saved_[handle] == kUntouched) {
            // Numbers from 10 up keep the saved copy clear of the standard handles, and
            // close-on-exec keeps it out of programs a command starts.
            int copy = fcntl(handle, F_DUPFD_CLOEXEC, 10);
            saved_[handle] = copy >= 0 ? copy : kClosed;
        }
        dup2(fd, handle);
    }

  private:
    static constexpr int kUntouched = -1;
    static constexpr int kClosed = -2;  // the handle was not open before the command
    std::array<int, 3> saved_ = {kUntouched, kUntouched, kUntouched};
};

// Gives a descriptor the caller must close, or throws a complaint, so it is called under attempt.
int openTarget(const Redirection& r) {
    winnames::Resolved name = winnames::resolve(r.target);
    if (name.fault == winnames::Fault::kDevice && name.device == winnames::Device::kNul) {
        name.host = "/dev/null";
    } else if (name.fault == winnames::Fault::kDevice && name.device == winnames::Device::kCon) {
        name.host = "/dev/tty";
    } else if (name.fault == winnames::Fault::kNoDrive) {
        fail(std::string(text::kNoDrive));
    } else if (!name.ok()) {
        fail(std::string(text::kBadName));
    }
    int fd = -1;
    if (r.kind == Redirection::Kind::kRead) {
        fd = open(name.host.c_str(), O_RDONLY | O_CLOEXEC);
    } else if (name.fault == winnames::Fault::kDevice) {
        // A device is opened as it stands, without truncating or appending; the branch below is
        // for ordinary files, whose name may be given to a new one.
        fd = open(name.host.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        // Never through a link: a link of that name is replaced by the new file.
        fd = posix::openForWritingOwnFile(
            name.host, r.kind == Redirection::Kind::kAppend ? O_APPEND : O_TRUNC);
    }
    if (fd < 0) fail(std::string(complaintFor(errno, r.kind != Redirection::Kind::kRead)));
    return fd;
}

}  // namespace

void fail(std::string text) {
    // Must be reached under Interpreter::attempt, since run() catches nothing itself.
    throw Complaint{std::move(text)};
}

std::string currentFolder() {
    char buffer[PATH_MAX];
    // getcwd fails, for one, when the current folder has been removed.
    if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
    return buffer;
}

// Works on the text alone: ".." stays in the path and links are not followed. The root is a case
// of its own, so that "a" there gives "/a" and not "//a".
std::string absolutePath(const std::string& hostPath) {
    if (!hostPath.empty() && hostPath[0] == '/') return hostPath;
    std::string folder = currentFolder();
    if (hostPath.empty() || hostPath == ".") return folder;
    return folder == "/" ? "/" + hostPath : folder + "/" + hostPath;
}

Interpreter::Interpreter(const std::string& batchHostPath, std::vector<std::string> arguments)
    : batch_(absolutePath(batchHostPath)) {
    expansion_.arguments = std::move(arguments);
    // Both callbacks hold this object's address, so an Interpreter must stay where it was built.
    expansion_.variable = [this](std::string_view name) { return variable(name); };
    // %0 is the batch file itself, however it was named when started.
    expansion_.fullName = [this](std::size_t n, std::string_view name) {
        if (n == 0) return winnames::windowsPath(batch_.path());
        return winnames::windowsPath(absolutePath(winnames::resolve(name).host));
    };
}

std::optional<std::string> Interpreter::variable(std::string_view name) const {
    // The environment comes first, so a variable named CD or ERRORLEVEL there hides the computed
    // value.
    if (auto given = winnames::environmentVariable(name)) return winnames::inCp936(*given);
    auto is = [&](std::string_view word) { return ascii::equalIgnoringCase(name, word); };
    if (is("USERPROFILE")) return winnames::userProfile();
    if (is("SYSTEMDRIVE")) return std::string{winnames::driveLetter(), ':'};
    if (is("CD")) return winnames::windowsPath(currentFolder());
    if (is("ERRORLEVEL")) return std::to_string(errorLevel_);
    return std::nullopt;
}

void Interpreter::complain(std::string_view cp936) {
    std::string line(cp936);
    line += kLineEnd;
    complainText(line);
}

int Interpreter::run() {
    std::string line;
    while (!ended_) {
        BatchFile::Read read = batch_.next(line);
        if (read == BatchFile::Read::kEnd) break;
        if (read == BatchFile::Read::kMissing) {
            complain(text::kBatchFileMissing);
            break;
        }
        // Filled in before any command of the line runs: in "cd x & echo %CD%" the echo still
        // shows the folder from before the cd.
        std::string expanded = expandPercents(line, expansion_);
        while (continuesOnNextLine(expanded)) {
            expanded.pop_back();
            // With no further line to join, what has been gathered so far is still run.
            if (batch_.next(line) != BatchFile::Read::kLine) break;
            expanded += expandPercents(line, expansion_);
        }
        runLine(expanded);
    }
    return errorLevel_;
}

void Interpreter::runLine(const std::string& line) {
    std::string_view rest = trimmed(line);
    if (!rest.empty() && rest.front() == ':') return;  // a label, or a "::" remark
    bool quiet = false;
    while (!rest.empty() && rest.front() == '@') {
        quiet = true;
        rest = trimmed(rest.substr(1));
    }
    if (rest.empty()) return;
    if (echoOn && !quiet) {
        std::string shown = "\r\n" + winnames::windowsPath(currentFolder()) + ">";
        shown += rest;
        shown += kLineEnd;
        say(shown);
    }
    std::string_view word = verbWord(rest);
    if (ascii::equalIgnoringCase(word, "rem") &&
        (word.size() == rest.size() || isDelimiter(rest[word.size()]))) {
        return;  // the rest of a remark is not looked at, "&" and ">" included
    }
    // The member keeps the previous line's level until the whole chain is done.
    errorLevel_ = runChain(splitLine(rest));
}

// A skipped command leaves the level alone, and its own joiner is still judged by it. Take a,
// kOnSuccess, b, kOnFailure, c: if a gives 1, b is skipped, the level stays 1 and c runs; if a and
// b give 0, c is skipped.
int Interpreter::runChain(const std::vector<Command>& commands) {
    int level = errorLevel_;
    bool skip = false;
    std::size_t i = 0;
    while (i < commands.size() && !ended_) {
        // Commands i to last form one pipe, run or skipped as a whole; its level is that of its
        // last command.
        std::size_t last = i;
        while (commands[last].then == Joiner::kPipe && last + 1 < commands.size()) ++last;
        if (!skip) {
            int input = -1;
            // The commands of a pipe run one after another, each finishing before the next starts.
            // ended_ is not looked at in here, so an exit in a pipe takes effect only after the
            // pipe.
            for (std::size_t k = i; k <= last; ++k) {
                // What one command of a pipe leaves for the next.
                int output = k < last ? posix::openAnonymousFile() : -1;
                level = runCommand(commands[k], input, output);
                if (input >= 0) close(input);
                // The next command reads through the same file offset, which the writer left at
                // the end.
                if (output >= 0) lseek(output, 0, SEEK_SET);
                input = output;
            }
        }
        Joiner then = commands[last].then;
        skip = (then == Joiner::kOnSuccess && level != 0) ||
               (then == Joiner::kOnFailure && level == 0);
        i = last + 1;
    }
    return level;
}

int Interpreter::runCommand(const Command& command, int input, int output) {
    if (command.malformed) {
        complain(text::kSyntax);
        return 1;
    }
    if (command.redirections.empty() && input < 0 && output < 0) return dispatch(command.text);
    // Lives until the return, so the handles are put back after dispatch and also when a
    // redirection fails.
    HandleSwap swap;
    if (input >= 0) swap.put(0, input);
    if (output >= 0) swap.put(1, output);
    for (const Redirection& r : command.redirections) {
        if (r.kind == Redirection::Kind::kDuplicate) {
            // Copies what the other handle is at this moment, so order counts: 1 sent to a file
            // and then 2 made a duplicate of 1 puts both in the file; the other way round, 2 keeps
            // the old output.
            swap.put(r.handle, r.duplicateOf);
            continue;
        }
        int fd = -1;
        // The command does not run when a target cannot be opened; redirections listed before it
        // have already been opened.
        if (!attempt([&] { fd = openTarget(r); })) return 1;
        swap.put(r.handle, fd);
        close(fd);
    }
    return dispatch(command.text);
}

int Interpreter::dispatch(std::string_view text) {
    while (!text.empty() && isDelimiter(text.front())) text.remove_prefix(1);
    // Redirections with no command still open their files and leave the level as it was before the
    // line.
    if (text.empty()) return errorLevel_;
    if (isDriveLine(text)) {
        // One drive on this host: it is always the current one.
        if (ascii::upcase(text[0]) == winnames::driveLetter()) return 0;
        complain(text::kNoDrive);
        return 1;
    }
    if (const VerbEntry* verb = findVerb(text)) {
        // Stays 1 when the verb throws before giving a level.
        int level = 1;
        attempt([&] { level = verb->run(*this, text.substr(verb->name.size())); });
        return level;
    }
    // Finds the end of the command name for the message: blanks within quotes belong to it, so "my
    // tool" x is reported as my tool.
    std::size_t end = 0;
    for (bool quoted = false; end < text.size();
         end += cp936::interpreterCharacterLength(text, end)) {
        if (text[end] == '"') quoted = !quoted;
        if (!quoted && (text[end] == ' ' || text[end] == '\t')) break;
    }
    complain("'" + unquoted(text.substr(0, end)) + std::string(text::kNotRecognizedEnd));
    return 9009;
}

}  // namespace tolvandrick::hostcmd
