/*
 * Takes an expanded batch line apart without running any of it. splitLine makes a LineSplitter
 * that walks the line once, building the last command in its list until a joining sign starts a
 * new one. splitArguments then parts the text of a single command, and unquoted and trimmed tidy
 * the pieces. Quotes survive splitLine, because splitArguments still needs them to keep blanks
 * inside an argument. continuesOnNextLine follows the same quote and caret rules, so that a caller
 * can join lines before splitting them.
 */
#include "hostcmd/batch_line.h"

#include "core/cp936.h"

namespace tolvandrick::hostcmd {
namespace {

using cp936::interpreterCharacterLength;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool endsCommand(char c) {
    return c == '&' || c == '|' || c == '<' || c == '>';
}

// Good for one split() only: the position, the quote state and the commands are not reset.
class LineSplitter {
  public:
    explicit LineSplitter(std::string_view line) : line_(line) {}

    std::vector<Command> split() {
        // There is at least one command from here on, which current() relies on; an empty line
        // gives one empty command.
        commands_.emplace_back();
        while (i_ < line_.size()) step();
        // A sign at the end of the line opens a command that never gets any text: "cls &" gives
        // "cls" and " ". The second is dropped and the first becomes the last. An empty command in
        // the middle stays.
        if (commands_.size() > 1 && trimmed(commands_.back().text).empty() &&
            commands_.back().redirections.empty()) {
            commands_.pop_back();
            commands_.back().then = Joiner::kEnd;
        }
        return commands_;
    }

  private:
    Command& current() { return commands_.back(); }

    void step() {
        std::size_t len = interpreterCharacterLength(line_, i_);
        char c = line_[i_];
        if (len == 2) {
            current().text.append(line_.substr(i_, 2));
        } else if (c == '"') {
            // Inside quotes a caret is kept as text, so this test must come before the one for
            // '^'.
            quoted_ = !quoted_;
            current().text += c;
        } else if (quoted_) {
            current().text += c;
        } else if (c == '^') {
            // The escaped character is copied here and never tested, so "^&" adds "&" and an
            // escaped quote does not switch quoted_. A caret at the very end is dropped.
            if (i_ + 1 < line_.size()) {
                len = 1 + interpreterCharacterLength(line_, i_ + 1);
                current().text.append(line_.substr(i_ + 1, len - 1));
            }
        } else if (c == '&' || c == '|') {
            bool doubled = i_ + 1 < line_.size() && line_[i_ + 1] == c;
            if (doubled) len = 2;
            // The joiner belongs to the command before the sign; it must be set before
            // emplace_back changes what current() means.
            current().then = c == '&' ? (doubled ? Joiner::kOnSuccess : Joiner::kAlways)
                                      : (doubled ? Joiner::kOnFailure : Joiner::kPipe);
            commands_.emplace_back();
        } else if (c == '<' || c == '>') {
            redirection();
            // redirection() has moved i_ itself, so adding len would skip a character.
            return;
        } else {
            current().text += c;
        }
        i_ += len;
    }

    // Text after the target still goes to the same command: "echo a >f b" leaves "echo a  b". In
    // "echo 2>f" the 2 is taken as the handle, while in "echo a2>f" it stays text.
    void redirection() {
        Redirection r;
        std::string& text = current().text;
        char c = line_[i_++];
        r.handle = c == '<' ? 0 : 1;
        // A digit standing on its own right before the sign names the handle: "2>nul".
        if (!text.empty() && text.back() >= '0' && text.back() <= '9' &&
            (text.size() == 1 || isBlank(text[text.size() - 2]))) {
            r.handle = text.back() - '0';
            text.pop_back();
        }
        if (c == '<') {
            r.kind = Redirection::Kind::kRead;
        } else if (i_ < line_.size() && line_[i_] == '>') {
            r.kind = Redirection::Kind::kAppend;
            ++i_;
        }
        // ">&2" names a handle and not a file. Only a single digit is read, and this kind replaces
        // the read, write or append set above.
        if (i_ + 1 < line_.size() && line_[i_] == '&' && line_[i_ + 1] >= '0' &&
            line_[i_ + 1] <= '9') {
            r.kind = Redirection::Kind::kDuplicate;
            r.duplicateOf = line_[i_ + 1] - '0';
            i_ += 2;
        } else {
            r.target = target();
            if (r.target.empty()) current().malformed = true;
        }
        current().redirections.push_back(r);
    }

    // The name after a redirection sign, to the next blank or sign outside double quotes.
    std::string target() {
        while (i_ < line_.size() && isBlank(line_[i_])) ++i_;
        std::string name;
        // Kept apart from quoted_, so a quote in a name has no effect on the rest of the line. An
        // unclosed one takes all that is left.
        bool quoted = false;
        while (i_ < line_.size()) {
            std::size_t len = interpreterCharacterLength(line_, i_);
            char c = line_[i_];
            if (len == 1 && c == '"') {
                quoted = !quoted;
            } else if (len == 1 && !quoted && (isBlank(c) || endsCommand(c))) {
                // i_ stays on the blank or sign, for step() to handle next.
                break;
            } else if (len == 1 && !quoted && c == '^' && i_ + 1 < line_.size()) {
                len = 1 + interpreterCharacterLength(line_, i_ + 1);
                name.append(line_.substr(i_ + 1, len - 1));
            } else {
                name.append(line_.substr(i_, len));
            }
            i_ += len;
        }
        return name;
    }

    // Only a view: the caller's line must outlive the splitter.
    std::string_view line_;
    std::size_t i_ = 0;
    bool quoted_ = false;
    std::vector<Command> commands_;
};

}  // namespace

std::vector<Command> splitLine(std::string_view line) {
    return LineSplitter(line).split();
}

// An escaped caret does not count: "a^" continues, "a^^" does not.
bool continuesOnNextLine(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); i += interpreterCharacterLength(line, i)) {
        if (interpreterCharacterLength(line, i) == 2) continue;
        if (line[i] == '"') quoted = !quoted;
        if (!quoted && line[i] == '^') {
            if (i + 1 == line.size()) return true;
            ++i;  // the loop steps over the escaped character, whole
        }
    }
    return false;
}

bool isDelimiter(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

// Runs of delimiters give no empty arguments, so "a,,b" gives two. The quotes stay in the result,
// and a bare pair of them is an argument of its own.
std::vector<std::string> splitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    bool inArgument = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = interpreterCharacterLength(text, i);
        char c = text[i];
        if (len == 1 && !quoted && isDelimiter(c)) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            if (len == 1 && c == '"') quoted = !quoted;
            current.append(text.substr(i, len));
            inArgument = true;
        }
        i += len;
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

// Takes out every double quote, also those in the middle of the text.
std::string unquoted(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '"') out += c;  // a double quote is never the second byte of a character
    }
    return out;
}

// The result points into the caller's text and lives no longer than it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace tolvandrick::hostcmd
