#pragma once
// How an expanded batch line falls apart: commands joined by & && || |, each with its
// redirections, and the arguments of one command. Double quotes make & | < > ^ plain; outside
// them a caret makes the next character plain. Bytes are CP936 and walked as whole characters,
// so the second byte of a character is never taken for "|", "^" or "\".

#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick::hostcmd {

struct Redirection {
    enum class Kind { kRead, kWrite, kAppend, kDuplicate };
    int handle = 1;
    Kind kind = Kind::kWrite;
    std::string target;   // a Windows name, quotes taken off
    int duplicateOf = 1;  // for Kind::kDuplicate: ">&2"
};

enum class Joiner { kEnd, kAlways, kOnSuccess, kOnFailure, kPipe };

struct Command {
    std::string text;  // carets taken out, double quotes kept
    std::vector<Redirection> redirections;
    Joiner then = Joiner::kEnd;
    bool malformed = false;  // a redirection without a target
};

std::vector<Command> splitLine(std::string_view line);

// True when the line ends in a caret outside double quotes: the next line continues it.
bool continuesOnNextLine(std::string_view line);

// Blanks, TABs, "," ";" and "=" part a command's arguments outside double quotes.
bool isDelimiter(char c);
std::vector<std::string> splitArguments(std::string_view text);
std::string unquoted(std::string_view text);
std::string_view trimmed(std::string_view text);  // blanks and TABs at either end

}  // namespace tolvandrick::hostcmd
