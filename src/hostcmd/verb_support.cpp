/*
 * Shared steps of the file commands: name resolving, error wording, the yes/no question and the
 * parting of switches from names. A refused name leaves through fail and never comes back to the
 * caller, while complaintFor only picks the words and leaves the ending to its caller.
 */
#include "hostcmd/verb_support.h"

#include <unistd.h>

#include <cerrno>

#include "hostcmd/batch_line.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/interpreter.h"
#include "hostcmd/output.h"

namespace tolvandrick::hostcmd {

winnames::Resolved hostName(std::string_view argument) {
    winnames::Resolved name = winnames::resolve(unquoted(argument));
    // Tested before ok(), whose complaint covers every other fault.
    if (name.fault == winnames::Fault::kNoDrive) fail(std::string(text::kNoDrive));
    if (!name.ok()) fail(std::string(text::kBadName));
    return name;
}

void failWith(std::string_view complaint) {
    fail(std::string(complaint));
}

std::string_view complaintFor(int error, bool pathMissing) {
    switch (error) {
        case ENOENT:
            return pathMissing ? text::kPathNotFound : text::kFileNotFound;
        case ENOTDIR:
            return text::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return text::kAccessDenied;
        case EBUSY:
            return text::kInUse;
        case ENAMETOOLONG:
            return text::kNameTooLong;
        case ENOSPC:
        case EDQUOT:
            return text::kDiskFull;
        // POSIX lets rmdir report a folder that still has entries with either of these two.
        case ENOTEMPTY:
        case EEXIST:
            return text::kDirectoryNotEmpty;
        default:
            return text::kFailed;
    }
}

// Read byte by byte, so input after the line end stays for the next reader. Only a lone y or Y
// agrees: "yes" or an empty answer is no.
bool confirmed(std::string_view question) {
    std::string prompt(question);
    prompt += text::kConfirmEnd;
    say(prompt);
    std::string answer;
    char c;
    // A terminal in raw mode ends the answer with CR.
    while (read(0, &c, 1) == 1 && c != '\n' && c != '\r') answer += c;
    std::string_view a = trimmed(answer);
    return a == "y" || a == "Y";
}

std::vector<std::string> namesAndSwitches(std::string_view arguments, std::string_view letters,
                                          std::string& switches) {
    std::vector<std::string> names;
    for (std::string& token : splitArguments(arguments)) {
        bool isSwitch = false;
        if (token.size() >= 2 && token[0] == '/') {
            // The bit lower-cases a letter and leaves "-" (0x2D) as it is, so "/-Y" gives "-" here
            // and "y" below.
            char letter = static_cast<char>(token[1] | 0x20);
            bool negated = letter == '-' && token.size() == 3;
            if (negated) letter = static_cast<char>(token[2] | 0x20);
            bool known = letters.find(letter) != std::string_view::npos;
            // "/q", "/-y", "/a:d", "/o-n": a letter alone or with its value.
            isSwitch =
                known && (token.size() == 2 || negated || token[2] == ':' || token[2] == '-');
            // "/a:d" adds only "a"; "/-y" adds nothing, yet is kept out of the names.
            if (isSwitch && !negated) switches += letter;
        }
        if (!isSwitch) names.push_back(std::move(token));
    }
    return names;
}

}  // namespace tolvandrick::hostcmd
